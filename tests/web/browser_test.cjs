// Plays the web build in headless Chromium, the way a child would: the menu, level 1 by taps
// (each find turns its grey icon coloured), then a reload that must keep the completed level.
// Positions are for an 844 x 390 phone held in landscape.
//     node tests/web/browser_test.cjs build/wasm/web
const puppeteer = require("puppeteer-core");
const { spawn } = require("child_process");
const zlib = require("zlib");
const path = require("path");

const dir = path.resolve(process.argv[2] || "build/wasm/web");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The pixels of a screenshot (8-bit RGB or RGBA, not interlaced, as Chromium writes them).
function decodePng(buffer) {
  let at = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const kind = buffer.toString("ascii", at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (kind === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      type = data[9];
      if (data[8] !== 8 || (type !== 2 && type !== 6) || data[12] !== 0)
        throw new Error("unexpected PNG format");
    } else if (kind === "IDAT") idat.push(data);
    at += 12 + length;
  }
  const bpp = type === 6 ? 4 : 3, stride = width * bpp;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= bpp ? out[y * stride + x - bpp] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? out[(y - 1) * stride + x - bpp] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const e = a + b - c, da = Math.abs(e - a), db = Math.abs(e - b), dc = Math.abs(e - c);
        p = da <= db && da <= dc ? a : db <= dc ? b : c;
      }
      out[y * stride + x] = (v + p) & 0xff;
    }
  }
  return { width, bpp, pixels: out };
}

// How coloured a square of the screen is: the mean spread between its channels.
async function colourfulness(page, cx, cy, half = 18) {
  const png = decodePng(await page.screenshot({ type: "png" }));
  let sum = 0, n = 0;
  for (let y = cy - half; y < cy + half; ++y)
    for (let x = cx - half; x < cx + half; ++x) {
      const i = (y * png.width + x) * png.bpp;
      const [r, g, b] = [png.pixels[i], png.pixels[i + 1], png.pixels[i + 2]];
      sum += Math.max(r, g, b) - Math.min(r, g, b);
      ++n;
    }
  return sum / n;
}

function check(ok, what) {
  if (!ok) throw new Error("FAIL: " + what);
  console.log("ok: " + what);
}

(async () => {
  const server = spawn("python3", [path.join(dir, "serve.py"), "--dir", dir, "--port", "0"]);
  const url = await new Promise((resolve, reject) => {
    server.stdout.on("data", (d) => resolve(String(d).trim()));
    server.on("exit", () => reject(new Error("the server did not start")));
  });
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: "new",
    args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required", "--use-gl=angle",
           "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  let failed = false;
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 844, height: 390 });
    const log = [];
    page.on("console", (m) => log.push(m.text()));
    page.on("pageerror", (e) => log.push("page error: " + e));
    const waitFor = async (text, seconds) => {
      for (let t = 0; t < seconds * 10; ++t) {
        if (log.some((line) => line.includes(text))) return true;
        await sleep(100);
      }
      return false;
    };
    const stored = () => page.evaluate(() => {
      try {
        return new TextDecoder("latin1").decode(FS.readFile("/prefs/prefs.sqlite3"));
      } catch (e) {
        return "";
      }
    });

    const started = Date.now();
    await page.goto(url);
    check(await waitFor("Window: 844 x 390", 60), "the game opens a canvas filling the page");
    console.log(`   loaded and started in ${((Date.now() - started) / 1000).toFixed(1)} s`);
    await sleep(2500);  // the menu's entrance
    check(!(await stored()).includes("CompleteLevel1"), "a fresh browser has no level completed");

    await page.mouse.click(237, 188);  // level 1 on the menu
    await sleep(4000);
    const cowIcon = [205, 350];
    const grey = await colourfulness(page, ...cowIcon);
    await page.mouse.click(305, 220);  // the cow
    await sleep(3000);
    const coloured = await colourfulness(page, ...cowIcon);
    check(grey < 12 && coloured > 2 * grey + 10,
          `a tap on the cow finds it: its icon turns from grey (${grey.toFixed(1)}) ` +
          `to coloured (${coloured.toFixed(1)})`);

    // The rest of the level: open the door, the hay and the bush for what hides behind them.
    const taps = [[540, 240], [430, 178], [527, 150], [483, 235], [615, 215], [620, 230],
                  [355, 262], [363, 255], [710, 265], [710, 255]];
    for (const [x, y] of taps) {
      await page.mouse.click(x, y);
      await sleep(3000);
    }
    const frame = await page.evaluate(() => new Promise((resolve) => {
      let n = 0;
      const start = performance.now();
      const step = () => (++n === 120 ? resolve((performance.now() - start) / n)
                                      : requestAnimationFrame(step));
      requestAnimationFrame(step);
    }));
    console.log(`   frame time ${frame.toFixed(1)} ms`);
    await sleep(3000);
    check((await stored()).includes("CompleteLevel1"), "level 1 is complete after its finds");

    await page.reload();
    log.length = 0;
    check(await waitFor("Window: 844 x 390", 60), "the page starts again after a reload");
    check((await stored()).includes("CompleteLevel1"), "the completed level survives the reload");
  } catch (e) {
    failed = true;
    console.error(e.message);
  } finally {
    await browser.close();
    server.kill();
  }
  process.exit(failed ? 1 : 0);
})();
