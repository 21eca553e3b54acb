// Plays the web build in headless Chromium the way a child would, in a phone held either way and
// in a tablet: the privacy notice agreed to, level 1 from the menu and every find in it by taps
// of a finger, the sound starting with the first tap, then a reload that must keep the level's
// completion. The tap points come from the game itself: the headless automatic player at the
// same screen size prints where each of its taps lands (--tap-points), so the test follows the
// content's layout.
//     node tests/web/browser_test.cjs WEB_DIR NODE_SEEKFIND_JS CONTENT_DIR
const puppeteer = require("puppeteer-core");
const { spawn, execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");

const webDir = path.resolve(process.argv[2] || "build/wasm/web");
const seekfindJs = path.resolve(process.argv[3] || "build/wasm/cli/seekfind.js");
const contentDir = path.resolve(process.argv[4] || "content");
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const screens = [
  { name: "phone held sideways", width: 844, height: 390 },
  { name: "phone held upright", width: 390, height: 844 },
  { name: "tablet", width: 1024, height: 768 },
];

// Each tap after the one before it waits as long as the automatic player waited, and this
// much more: the browser's frames come irregularly, and a find's popup keeps the picture from
// taps until it has gone. A new scene gets longer, as the browser decodes its pictures then.
const kSlackMs = 700;
const kNewSceneMs = 2500;

// The automatic player's taps from start-up to the last find of level 1, at this screen size.
function tapsFor(screen) {
  const out = execFileSync("node", ["--no-experimental-fetch", seekfindJs, "--tap-points",
    "--size", `${screen.width}x${screen.height}`, "--language", "en", "--content", contentDir,
    "--seconds", "120"], { encoding: "utf8", maxBuffer: 64 << 20 });
  const taps = [];
  let sawLevel = false;
  for (const line of out.split("\n")) {
    const m = line.match(/^\[([0-9.]+)s\] (.*) in (\S+) @ (\d+),(\d+)$/);
    if (!m) {
      if (line.includes("] close the advertisement"))
        throw new Error("an advertisement came up before level 1 ended: " + line);
      continue;
    }
    const [, time, what, scene, x, y] = m;
    if (scene === "Level1") sawLevel = true;
    else if (sawLevel) break;  // back in the menu
    if (what.startsWith("catch ")) break;  // the level is complete: its balloons are out
    const item = what.match(/^tap (\S+)$/);
    taps.push({ time: Number(time), what, scene, x: Number(x), y: Number(y),
                item: scene === "Level1" && item ? item[1] : null });
  }
  if (!sawLevel || !taps.some((t) => t.item))
    throw new Error("the automatic player did not play level 1:\n" + out.slice(-2000));
  return taps;
}

function check(ok, what) {
  if (!ok) throw new Error("FAIL: " + what);
  console.log("ok: " + what);
}

// Records what the page's audio does: the contexts made and, for SDL's script processor, how
// many of its output buffers carried sound. A context starts suspended, as a phone's browser
// starts it before the page has had a gesture (headless Chromium lets it run at once): the
// page must resume it on the first tap.
function watchAudio() {
  const watch = (window.__audio = { contexts: [], buffers: 0, loud: 0 });
  const Base = window.AudioContext || window.webkitAudioContext;
  if (!Base) return;
  const setter = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype,
                                                 "onaudioprocess").set;
  class Watched extends Base {
    constructor(...args) {
      super(...args);
      this.suspend();
      watch.contexts.push(this);
    }
    createScriptProcessor(...args) {
      const node = super.createScriptProcessor(...args);
      let handler = null;
      Object.defineProperty(node, "onaudioprocess", {
        get: () => handler,
        set: (f) => {
          handler = f;
          setter.call(node, (event) => {
            f(event);
            const samples = event.outputBuffer.getChannelData(0);
            let peak = 0;
            for (let i = 0; i < samples.length; ++i) peak = Math.max(peak, Math.abs(samples[i]));
            ++watch.buffers;
            if (peak > 0.01) ++watch.loud;
          });
        },
      });
      return node;
    }
  }
  window.AudioContext = Watched;
  window.webkitAudioContext = Watched;
}

async function playOn(browser, url, screen) {
  console.log(`== ${screen.name}, ${screen.width} x ${screen.height}`);
  const taps = tapsFor(screen);
  const context = await browser.createIncognitoBrowserContext();  // its own storage
  const page = await context.newPage();
  await page.setViewport({ width: screen.width, height: screen.height, hasTouch: true,
                           isMobile: true });
  await page.evaluateOnNewDocument(watchAudio);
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
  const audio = () => page.evaluate(() => ({
    state: window.__audio.contexts.length ? window.__audio.contexts[0].state : "none",
    buffers: window.__audio.buffers, loud: window.__audio.loud,
  }));
  // Page pixels of a window pixel of the game's canvas.
  const toPage = (x, y) => page.evaluate((x, y, w, h) => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return [r.left + (x + 0.5) * r.width / w, r.top + (y + 0.5) * r.height / h];
  }, x, y, screen.width, screen.height);
  const frameTime = () => page.evaluate(() => new Promise((resolve) => {
    let n = 0;
    const start = performance.now();
    const step = () => (++n === 120 ? resolve((performance.now() - start) / n)
                                    : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }));

  try {
    const started = Date.now();
    await page.goto(url + "?trace=sound");
    const window = `Window: ${screen.width} x ${screen.height}`;
    check(await waitFor(window, 90), "the game opens a canvas filling the page");
    const opened = Date.now();
    console.log(`   loaded and started in ${((opened - started) / 1000).toFixed(1)} s`);
    check(!(await stored()).includes("CompleteLevel1"), "a fresh browser has no level completed");
    const before = await audio();

    // The first tap is the automatic player's own first: after the splash.
    await sleep(taps[0].time * 1000 + kSlackMs);
    let previous = null;
    for (const tap of taps) {
      if (previous) {
        await sleep((tap.time - previous.time) * 1000 + kSlackMs +
                    (tap.scene !== previous.scene ? kNewSceneMs : 0));
      }
      const from = log.length;
      await page.touchscreen.tap(...(await toPage(tap.x, tap.y)));
      if (!previous) {
        await sleep(500);
        const after = await audio();
        console.log(`   audio before the first tap: ${before.state}, after: ${after.state}`);
        check(before.state !== "running" && after.state === "running",
              "the sound starts with the first tap, not before");
      }
      if (tap.item) {
        // The find says the item's name: its voice starts.
        const voice = new RegExp(`sound start \\S*/${tap.item} clip=audio/voice/`);
        let heard = false;
        for (let t = 0; t < 30 && !heard; ++t) {
          heard = log.slice(from).some((line) => voice.test(line));
          if (!heard) await sleep(100);
        }
        check(heard, `a tap on the ${tap.item} finds it: its name is said`);
      }
      previous = tap;
    }
    const frame = await frameTime();
    await sleep(1500);
    check((await stored()).includes("CompleteLevel1"), "level 1 is complete after its finds");
    const sound = await audio();
    const clips = log.filter((line) => / sound start /.test(line)).length;
    console.log(`   ${clips} clips started, ${sound.loud} of ${sound.buffers} audio buffers ` +
                `carried sound; a frame took ${frame.toFixed(1)} ms in the level`);
    check(sound.loud > 0, "the game's sound reaches the browser's audio output");

    log.length = 0;
    await page.reload();
    check(await waitFor(window, 90), "the page starts again after a reload");
    check((await stored()).includes("CompleteLevel1"), "the completed level survives the reload");
    return true;
  } catch (e) {
    console.error(e.message);
    const tail = log.slice(-15).join("\n   ");
    if (tail) console.error("   the page's last lines:\n   " + tail);
    return false;
  } finally {
    await context.close();
  }
}

(async () => {
  for (const file of [path.join(webDir, "index.html"), seekfindJs])
    if (!fs.existsSync(file)) {
      console.error(`FAIL: ${file} is missing (scripts/web.sh builds it)`);
      process.exit(1);
    }
  const server = spawn("python3", [path.join(webDir, "serve.py"), "--dir", webDir, "--port", "0"]);
  const url = await new Promise((resolve, reject) => {
    server.stdout.on("data", (d) => resolve(String(d).trim()));
    server.on("exit", () => reject(new Error("the server did not start")));
  });
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium",
    headless: "new",
    args: ["--no-sandbox", "--lang=en-US",
           "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  let failed = false;
  try {
    for (const screen of screens) if (!(await playOn(browser, url, screen))) failed = true;
  } finally {
    await browser.close();
    server.kill();
  }
  process.exit(failed ? 1 : 0);
})();
