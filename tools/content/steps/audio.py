"""Makes Audio/<name>.ogg from the recipes in Audio/effects.txt and the scores Audio/*.abc. See docs/SOUND.md."""

import array
import functools
import itertools
import math
import random
import re
import subprocess
import tempfile
from pathlib import Path

from pipeline import ContentError, Job

RATE = 44100
SOUND_FONT = Path("/usr/share/sounds/sf2/TimGM6mb.sf2")
RAW = ["-t", "f32", "-r", str(RATE)]

# In dB below full scale. Effects are levelled by their loudest tenth of a second and music by its whole length.
EFFECT_LOUDNESS = -18
MUSIC_LOUDNESS = -19
PEAK_LIMIT = -2

# An instrument is its attack in seconds and its partials: (multiple of the pitch, strength, how much sooner it dies).
INSTRUMENTS = {
    "drop": (0.004, [(1, 1, 1), (2, 0.12, 1.6)]),
    "wood": (0.001, [(1, 1, 1), (2.57, 0.4, 1.8), (4.6, 0.14, 3)]),
    "marimba": (0.002, [(1, 1, 1), (4, 0.22, 3), (9.2, 0.04, 7)]),
    "harp": (0.004, [(1, 1, 1), (2, 0.42, 1.5), (3, 0.18, 2.2), (4, 0.07, 3)]),
    "bell": (0.002, [(1, 1, 1), (2, 0.2, 1.6), (5.4, 0.07, 4)]),
    "flute": (0.05, [(1, 1, 1), (2, 0.2, 1), (3, 0.07, 1)]),
}
NOISES = {"puff": 0.02, "swish": 0.45}  # The share of its length after which the noise is loudest.
SEMITONES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
DECAY = 5.5  # A note has fallen by e to this power at its end.


def _hertz(pitch):
    note = re.fullmatch(r"([A-G])(#?)(\d)", pitch)
    if not note:
        return float(pitch)
    return 440 * 2 ** ((SEMITONES[note[1]] + len(note[2]) - 9) / 12 + int(note[3]) - 4)


def _glide(start, end, count):
    """The angle that a pitch gliding from `start` to `end` hertz turns through at each sample."""
    return [2 * math.pi * start / RATE * (end / start) ** (i / count) for i in range(count)]


def _tone(instrument, start, end, count):
    attack, partials = INSTRUMENTS[instrument]
    phases = list(itertools.accumulate(_glide(start, end, count)))
    samples = [0.0] * count
    for multiple, strength, haste in partials:
        if multiple * max(start, end) < RATE / 3:
            fall = -DECAY * haste / count
            for i in range(int(count / haste)):
                samples[i] += strength * math.exp(fall * i) * math.sin(multiple * phases[i])
    for i in range(min(count, int(attack * RATE))):
        samples[i] *= i / (attack * RATE)
    return samples


def _noise(instrument, start, end, count):
    """Noise through a band-pass filter whose centre glides."""
    chance = random.Random(count)
    crest = NOISES[instrument] * count
    low = band = 0.0
    samples = []
    for i, angle in enumerate(_glide(start, end, count)):
        low += angle * band
        band += angle * (chance.uniform(-1, 1) - low - 0.6 * band)
        envelope = i / crest if i < crest else (count - i) / (count - crest)
        samples.append(band * envelope**2 / math.sqrt(angle))
    return samples


def _parse_layer(text):
    """The notes of one line of a recipe, each as (instrument, start hertz, end hertz, seconds, time, gain)."""
    instrument, *words = text.split()
    if instrument not in INSTRUMENTS and instrument not in NOISES:
        raise ValueError(f"there is no instrument '{instrument}'")
    settings = {"at": 0, "length": 0.3, "every": 0, "slowing": 1, "gain": 1, "times": 1}
    for key, value in (word.split("=") for word in words if "=" in word):
        if key not in settings:
            raise ValueError(f"there is no setting '{key}'")
        settings[key] = float(value)
    time, gap = settings["at"], settings["every"]
    for pitch in [word for word in words if "=" not in word] * int(settings["times"]):
        start, _, end = pitch.partition(">")
        yield instrument, _hertz(start), _hertz(end or start), settings["length"], time, settings["gain"]
        time += gap
        gap *= settings["slowing"]


def _read_recipes(path):
    recipes = {}
    for number, line in enumerate(path.read_text().splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        try:
            if line[0].isspace():
                if not recipes:
                    raise ValueError("a layer needs a sound's name above it")
                recipe["notes"] += _parse_layer(line)
                continue
            name, *words = line.split()
            settings = {key: float(value) for key, value in (word.split("=") for word in words)}
            if name in recipes or settings.keys() - {"level", "room", "loop"}:
                raise ValueError("a sound needs a name of its own, and takes only 'level', 'room' and 'loop'")
            recipe = recipes[name] = {"notes": [], "level": 0, "room": 0} | settings
        except ValueError as error:
            raise ContentError(f"{path}:{number}: {error}") from error
    return recipes


def _sox(samples, channels, *effects):
    layout = [*RAW, "-c", str(channels), "-"]
    command = ["sox", "-R", *layout, *layout, *map(str, effects)]
    return array.array("f", subprocess.run(command, input=samples.tobytes(), stdout=subprocess.PIPE, check=True).stdout)


def _rms(samples):
    return math.sqrt(sum(sample * sample for sample in samples) / len(samples))


def _encode(samples, channels, gain, output):
    gain = min(gain, 10 ** (PEAK_LIMIT / 20) / max(max(samples), -min(samples)))
    command = ["sox", "-R", *RAW, "-c", str(channels), "-", "-b", "16", "-t", "wav", "-", "vol", str(gain)]
    wave = subprocess.run(command, input=samples.tobytes(), capture_output=True, check=True).stdout
    command = ["oggenc", "--quiet", "--quality", "5", "--serial", "1", "--ignorelength", "-o", output, "-"]
    subprocess.run(command, input=wave, check=True)


def _make_effect(recipe, output):
    if not recipe["notes"]:
        raise ContentError("the recipe has no notes")
    window = RATE // 10
    seconds = max(time + length for _, _, _, length, time, _ in recipe["notes"]) + recipe["room"] / 100
    loop = round(recipe.get("loop", 0) * RATE)
    mix = [0.0] * max(window, loop, int(seconds * RATE) + RATE // 50)
    for instrument, start, end, length, time, gain in recipe["notes"]:
        voice = _noise if instrument in NOISES else _tone
        for i, sample in enumerate(voice(instrument, start, end, int(length * RATE)), int(time * RATE)):
            mix[i] += sample * gain
    headroom = 0.25 / max(map(abs, mix))
    room = ["reverb", recipe["room"], 60, 60, 0] if recipe["room"] else []
    fade = [] if loop else ["fade", "h", 0, f"{len(mix)}s", 0.02 + recipe["room"] / 200]
    samples = _sox(array.array("f", (s * headroom for s in mix)), 1, "highpass", 70, "lowpass", 8000, *room, *fade)
    if loop:
        # A loop is `loop` seconds long: what rings on past its end is laid over its start, so that it has no seam.
        # sox's reverberation adds a tail after the input's length, which is folded in the same way.
        for i in range(loop, len(samples)):
            samples[i % loop] += samples[i]
        samples = samples[:loop]
    loudest = max(_rms(samples[i : i + window]) for i in range(0, len(samples) - window + 1, window // 4))
    _encode(samples, 1, 10 ** ((EFFECT_LOUDNESS + recipe["level"]) / 20) / loudest, output)


def _make_music(score, output):
    text = score.read_text()
    tempo, beats = re.search(r"^Q:1/4=(\d+)", text, re.M), re.search(r"^% loop: (\d+) beats", text, re.M)
    if not tempo or not beats:
        raise ContentError(f"{score}: a score needs the lines 'Q:1/4=N' and '% loop: N beats'")
    with tempfile.TemporaryDirectory() as folder:
        midi, raw = Path(folder) / "score.mid", Path(folder) / "score.raw"
        report = subprocess.run(["abc2midi", score, "-o", midi], capture_output=True, text=True, check=True).stdout
        if re.search("Error|Warning", report):
            raise ContentError(f"{score}: {report}")
        room = ["-o", "synth.reverb.room-size=0.6", "-o", "synth.reverb.level=0.6", "-o", "synth.chorus.active=0"]
        render = ["-r", str(RATE), "-T", "raw", "-O", "float", "-F", raw]
        subprocess.run(["fluidsynth", "-niq", *room, *render, SOUND_FONT, midi], capture_output=True, check=True)
        samples = array.array("f", raw.read_bytes())

    # What still rings after the last beat is laid over the start, so the end runs into the start without a seam.
    length = 2 * round(int(beats[1]) * 60 / int(tempo[1]) * RATE)
    loop, tail = samples[:length], samples[length:]
    if not 0 < len(tail) < length / 4:
        raise ContentError(f"{score}: the score is not {beats[1]} beats long")
    for i, sample in enumerate(tail):
        loop[i] += sample * (1 - i / len(tail))
    _encode(loop, 2, 10 ** (MUSIC_LOUDNESS / 20) / _rms(loop[::15]), output)


def jobs(source, output):
    for name, recipe in _read_recipes(source / "Audio" / "effects.txt").items():
        clip = output / "Audio" / f"{name}.ogg"
        yield Job([], [clip], functools.partial(_make_effect, recipe, clip), repr(recipe))
    for score in sorted((source / "Audio").glob("*.abc")):
        clip = output / "Audio" / f"{score.stem}.ogg"
        yield Job([score], [clip], functools.partial(_make_music, score, clip))
