"""Spoken names and lines (espeak-ng), sound effects (sox) and two music loops.

Everything is repeatable: espeak-ng has no randomness, sox runs with -R (fixed seed for its noise
generators and the Ogg stream serial number), and the music is computed sample by sample here.
All clips are Ogg Vorbis, mono, 22050 Hz.
"""

import math
import os
import shutil
import struct
import subprocess
import wave

RATE = 22050

# espeak-ng voice per game language. Chinese is spoken from pinyin: the plain Mandarin voice
# reads Hanzi wrongly.
VOICES = {"en": "en-us", "ru": "ru", "es": "es", "it": "it", "zh": "cmn-latn-pinyin",
          "de": "de"}
NAME_STYLE = {"variant": "f2", "speed": 125, "pitch": 55}
GUIDE_STYLE = {"variant": "f3", "speed": 140, "pitch": 72}

VOICE_QUALITY = "0"   # Vorbis quality: about 35 kbit/s for mono speech
SFX_QUALITY = "1"
MUSIC_QUALITY = "1"


class ToolMissing(RuntimeError):
    pass


def require_tools():
    missing = [t for t in ("espeak-ng", "sox") if shutil.which(t) is None]
    if missing:
        raise ToolMissing("needed programs not found on PATH: " + ", ".join(missing) +
                          " (Debian packages: espeak-ng, sox, libsox-fmt-base)")
    formats = subprocess.run(["sox", "-h"], capture_output=True, text=True).stdout
    if "vorbis" not in formats:
        raise ToolMissing("this sox cannot write Ogg Vorbis (Debian package libsox-fmt-base "
                          "or libsox-fmt-all)")


def run(cmd, stdin=None):
    proc = subprocess.run(cmd, input=stdin, capture_output=True)
    if proc.returncode != 0:
        raise RuntimeError(f"command failed ({proc.returncode}): {' '.join(cmd)}\n"
                           f"{proc.stderr.decode('utf-8', 'replace').strip()}")
    return proc


def speak(lang, text, style, out_path, work):
    """Say `text` in `lang` into an Ogg file: trimmed, normalised, with a little air after."""
    voice = VOICES[lang] + "+" + style["variant"]
    wav = os.path.join(work, os.path.basename(out_path) + "." + lang + ".wav")
    run(["espeak-ng", "-v", voice, "-s", str(style["speed"]), "-p", str(style["pitch"]),
         "-w", wav, "--stdin"], stdin=text.encode("utf-8"))
    run(["sox", "-R", wav, "-r", str(RATE), "-c", "1", "-C", VOICE_QUALITY, out_path,
         "silence", "1", "0.02", "0.3%", "reverse", "silence", "1", "0.02", "0.3%", "reverse",
         "gain", "-n", "-1", "pad", "0.03", "0.12"])
    os.remove(wav)


# --- sound effects ---------------------------------------------------------------------------

class Sfx:
    """Builds one effect from sox pieces in a scratch folder."""

    def __init__(self, work, name):
        self.work = work
        self.name = name
        self.count = 0

    def _path(self):
        self.count += 1
        return os.path.join(self.work, f"{self.name}.{self.count}.wav")

    def synth(self, seconds, *args):
        path = self._path()
        run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", path, "synth",
             str(seconds)] + [str(a) for a in args])
        return path

    def quiet(self, seconds):
        path = self._path()
        run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", path, "trim", "0",
             str(seconds)])
        return path

    def join(self, *parts):
        path = self._path()
        run(["sox", "-R"] + list(parts) + [path])
        return path

    def mixed(self, *parts):
        path = self._path()
        run(["sox", "-R", "-m"] + list(parts) + [path])
        return path

    def delayed(self, part, seconds):
        path = self._path()
        run(["sox", "-R", part, path, "pad", str(seconds), "0"])
        return path

    def finish(self, part, out_path, *effects):
        run(["sox", "-R", part, "-C", SFX_QUALITY, out_path] + [str(e) for e in effects] +
            ["gain", "-n", "-1"])


def _croak(s, f):
    a = s.synth(0.15, "square", f"{f * 1.08:.1f}-{f:.1f}", "tremolo", 32, 90, "lowpass", 1400,
                "fade", 0.01, 0.15, 0.05)
    b = s.synth(0.26, "square", f"{f:.1f}-{f * 0.8:.1f}", "tremolo", 28, 90, "lowpass", 1300,
                "fade", 0.01, 0.26, 0.12)
    return s.join(a, s.quiet(0.05), b)


def _pluck_run(s, notes, step, tail=0.6):
    parts = [s.delayed(s.synth(tail, "pluck", n, "fade", 0, tail, tail * 0.8), i * step)
             for i, n in enumerate(notes)]
    return s.mixed(*parts) if len(parts) > 1 else parts[0]


CROAK_PITCHES = [150, 185, 225, 270, 330]


def make_sfx(name, out_path, work):
    s = Sfx(work, name)
    if name == "shutter":
        a = s.synth(0.02, "whitenoise", "highpass", 2500, "fade", 0, 0.02, 0.014)
        b = s.synth(0.07, "whitenoise", "lowpass", 3500, "fade", 0, 0.07, 0.06, "gain", -5)
        s.finish(s.join(a, s.quiet(0.06), b), out_path)
    elif name == "click":
        s.finish(s.synth(0.04, "sine", "1500-700", "fade", 0, 0.04, 0.035), out_path,
                 "gain", -4)
    elif name.startswith("croak_"):
        k = int(name.split("_")[1]) - 1
        s.finish(_croak(s, CROAK_PITCHES[k]), out_path)
    elif name == "croak":
        s.finish(_croak(s, 120), out_path)
    elif name == "drum_1":
        s.finish(s.synth(0.35, "sine", "120-45", "fade", 0, 0.35, 0.3), out_path)
    elif name == "drum_2":
        s.finish(s.synth(0.4, "sine", "190-95", "fade", 0, 0.4, 0.35), out_path)
    elif name == "drum_3":
        s.finish(s.synth(0.3, "sine", "320-170", "fade", 0, 0.3, 0.26), out_path)
    elif name == "drum_4":
        noise = s.synth(0.22, "whitenoise", "lowpass", 6000, "fade", 0, 0.22, 0.2, "gain", -6)
        body = s.synth(0.12, "sine", "210-150", "fade", 0, 0.12, 0.1)
        s.finish(s.mixed(noise, body), out_path)
    elif name == "splash":
        noise = s.synth(0.7, "pinknoise", "lowpass", 3000, "fade", "q", 0.01, 0.7, 0.55)
        bloop = s.synth(0.12, "sine", "300-900", "fade", 0, 0.12, 0.08, "gain", -4)
        s.finish(s.mixed(noise, bloop), out_path)
    elif name == "firework":
        pop = s.synth(0.06, "whitenoise", "fade", 0, 0.06, 0.05)
        boom = s.synth(0.9, "brownnoise", "lowpass", 900, "fade", 0, 0.9, 0.85)
        crackle = s.delayed(s.synth(0.5, "whitenoise", "tremolo", 37, 100, "highpass", 2000,
                                    "fade", 0, 0.5, 0.45, "gain", -10), 0.25)
        s.finish(s.mixed(pop, boom, crackle), out_path)
    elif name == "applause":
        a = s.synth(2.2, "pinknoise", "sinc", "800-5000", "tremolo", 13, 70)
        b = s.synth(2.5, "pinknoise", "trim", 0.3, "sinc", "1200-6000", "tremolo", 17, 60)
        s.finish(s.mixed(a, b), out_path, "fade", 0.15, 2.2, 0.8)
    elif name == "catch":
        up = s.synth(0.14, "sine", "500-1400", "fade", 0, 0.14, 0.06)
        ding = s.synth(0.35, "pluck", "E6", "fade", 0, 0.35, 0.3)
        s.finish(s.join(up, ding), out_path)
    elif name == "tongue":
        s.finish(s.synth(0.18, "sine", "250-1300", "fade", 0.01, 0.18, 0.06), out_path,
                 "gain", -2)
    elif name == "gulp":
        s.finish(s.synth(0.16, "sine", "700-180", "fade", 0, 0.16, 0.08), out_path)
    elif name == "chime":
        s.finish(_pluck_run(s, ["C6", "E6", "G6"], 0.09, 0.9), out_path)
    elif name == "sparkle":
        s.finish(_pluck_run(s, ["G6", "C7"], 0.07, 0.5), out_path, "gain", -3)
    elif name == "success":
        s.finish(_pluck_run(s, ["C5", "E5", "G5", "C6"], 0.13, 0.8), out_path)
    elif name == "boing":
        s.finish(s.synth(0.5, "sine", "120-480", "tremolo", 12, 40, "fade", 0, 0.5, 0.4),
                 out_path)
    elif name == "squeak":
        s.finish(s.synth(0.2, "sine", "1400-2400", "fade", 0.01, 0.2, 0.08), out_path,
                 "gain", -4)
    elif name == "whoosh":
        s.finish(s.synth(0.5, "pinknoise", "sinc", "300-3000", "fade", "q", 0.2, 0.5, 0.28),
                 out_path)
    else:
        raise KeyError(f"no sound effect is made for {name!r}")


SFX = ["shutter", "click", "croak", "drum_1", "drum_2", "drum_3", "drum_4", "splash",
       "firework", "applause", "catch", "tongue", "gulp", "chime", "sparkle", "success",
       "boing", "squeak", "whoosh"] + [f"croak_{k + 1}" for k in range(len(CROAK_PITCHES))]


# --- music -----------------------------------------------------------------------------------

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(note):
    """'C5', 'F#4', 'Bb3' -> Hz."""
    name, octave = note[:-1], int(note[-1])
    semis = NOTE_INDEX[name[0]] + (1 if "#" in name else 0) - (1 if "b" in name[1:] else 0)
    return 440.0 * 2 ** ((semis + 12 * (octave + 1) - 69) / 12.0)


TUNES = {
    # beats per minute, then per voice a list of (beat, note, beats long).
    "menu": {
        "bpm": 108,
        "melody": "E5 . G5 . A5 G5 E5 . D5 . E5 . C5 . . . "
                  "E5 . G5 . A5 . C6 . B5 . A5 . G5 . . . "
                  "A5 . G5 . E5 . D5 . E5 . G5 . D5 . . . "
                  "E5 . G5 . A5 G5 E5 D5 C5 . D5 . C5 . . .",
        "chords": ["C", "Am", "F", "G", "C", "Am", "F", "G"],
    },
    "level": {
        "bpm": 120,
        "melody": "G4 . B4 D5 . B4 G4 . A4 . C5 E5 . C5 A4 . "
                  "B4 . D5 G5 . D5 B4 . A4 . F#4 A4 . . . . "
                  "G4 . B4 D5 . B4 G4 . C5 . E5 G5 . E5 C5 . "
                  "B4 . A4 . D5 . F#4 . G4 . . . . . . .",
        "chords": ["G", "C", "G", "D", "G", "C", "D", "G"],
    },
}

CHORDS = {"C": ["C3", "E4", "G4", "C5"], "Am": ["A2", "C4", "E4", "A4"],
          "F": ["F2", "A3", "C4", "F4"], "G": ["G2", "B3", "D4", "G4"],
          "D": ["D3", "F#4", "A4", "D5"]}


def render_tune(name):
    """A gentle loop: melody in eighth notes, bass and a soft arpeggio, eight bars of 4/4.
    Notes that ring past the end are folded back to the start, so the loop is seamless."""
    tune = TUNES[name]
    beat = 60.0 / tune["bpm"]
    bars = len(tune["chords"])
    total = int(round(bars * 4 * beat * RATE))
    out = [0.0] * total

    def add(f, start, length, volume, harmonics, decay):
        n0 = int(start * RATE)
        n = int(length * RATE)
        w = 2.0 * math.pi * f / RATE
        attack = int(0.008 * RATE)
        for i in range(n):
            env = (i / attack if i < attack else 1.0) * math.exp(-i / (decay * RATE))
            if i > n - 400:
                env *= (n - i) / 400.0
            v = 0.0
            for h, a in harmonics:
                v += a * math.sin(w * h * i)
            out[(n0 + i) % total] += volume * env * v

    steps = tune["melody"].split()
    for k, tok in enumerate(steps):
        if tok != ".":
            add(freq(tok), k * beat / 2, beat * 1.6, 0.30, ((1, 1.0), (3, 0.18), (5, 0.06)),
                0.45)
    for bar, chord in enumerate(tune["chords"]):
        notes = CHORDS[chord]
        t0 = bar * 4 * beat
        add(freq(notes[0]), t0, beat * 2, 0.32, ((1, 1.0), (2, 0.3)), 0.7)
        add(freq(notes[0]), t0 + 2 * beat, beat * 2, 0.26, ((1, 1.0), (2, 0.3)), 0.7)
        for k in range(8):
            add(freq(notes[1 + k % 3]), t0 + k * beat / 2, beat * 0.9, 0.10,
                ((1, 1.0), (2, 0.25)), 0.22)
    peak = max(abs(v) for v in out) or 1.0
    scale = 0.8 / peak
    return struct.pack(f"<{total}h", *(int(round(v * scale * 32767)) for v in out))


def make_music(name, out_path, work):
    wav = os.path.join(work, name + ".music.wav")
    with wave.open(wav, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(render_tune(name))
    run(["sox", "-R", wav, "-C", MUSIC_QUALITY, out_path])
    os.remove(wav)


MUSIC = list(TUNES)
