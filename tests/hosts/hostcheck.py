#!/usr/bin/env python3
"""Helpers for the real-host checks (standard library only).

Sub-commands:
  table-names TABLE_CPP            print the parameter display names, one a line
  lv2-params URI NT_FILE...        print what an LV2 bundle declares (from N-Triples)
  compare-lv2 EXPECTED LV2_LISTING compare the bundle's parameters with the table
  scale-points TABLE_CPP URI NT_FILE...
                                   require every choice and switch parameter's scale
                                   points at their values (0..N-1) with the table's names
  compare-host FORMAT EXPECTED HOST_LOG
                                   compare what Ardour showed with the table
  session-range SESSION_FILE NAME  turn the range marker NAME into the session range
  analyse WAV [--expect-hz HZ] [--expect-sound]
                                   report level, onset and first pitch of a render
  differ WAV_A WAV_B               require two renders to be audibly different
  lv2-state BLOB URI OUT_DIR [--set KEY=VALUE]...
                                   write an LV2 state folder (state.ttl, manifest.ttl) holding
                                   the instrument's saved state BLOB (as its LV2 wrapper stores
                                   it), with properties of its root element set first
  choice-automation WAV --filter-at S --limiter-at S
                                   require a filter type lane (low-pass to high-pass at S)
                                   and a limiter mode lane (Transparent to Soft Clip at S)
                                   to have taken effect in a render

Every failure ends with one line starting with "FAIL:" on stdout and exit code 1.
"""

import argparse
import math
import os
import re
import struct
import sys
from array import array

RDF_TYPE = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type"
RDFS_LABEL = "http://www.w3.org/2000/01/rdf-schema#label"
LV2 = "http://lv2plug.in/ns/lv2core#"
PATCH = "http://lv2plug.in/ns/ext/patch#"
RDF_VALUE = "http://www.w3.org/1999/02/22-rdf-syntax-ns#value"


class CheckFailure(Exception):
    pass


def fail(message):
    raise CheckFailure(message)


# ---------------------------------------------------------------------------
# Parameter table

C_STRING = r'"((?:[^"\\]|\\.)*)"'
C_ESCAPES = {"n": "\n", "t": "\t", "\\": "\\", '"': '"', "'": "'"}


def c_unescape(text):
    return re.sub(r"\\(.)", lambda m: C_ESCAPES.get(m.group(1), m.group(1)), text)


def read_table_names(table_path):
    """Display names (second column) of the parameter table, in table order."""
    with open(table_path, encoding="utf-8") as f:
        source = f.read()

    start = re.search(r"\btable\s*\[[^\]]*\]\s*=\s*\{", source)
    if start is None:
        fail("no parameter table found in %s" % table_path)
    end = source.find("\n};", start.end())
    body = source[start.end():end if end >= 0 else len(source)]

    row = re.compile(r"\{\s*" + C_STRING + r"\s*,\s*" + C_STRING + r"\s*,\s*\w*Kind::")
    names = [c_unescape(m.group(2)) for m in row.finditer(body)]
    if not names:
        fail("no rows found in the parameter table of %s" % table_path)

    duplicates = sorted({n for n in names if names.count(n) > 1})
    if duplicates:
        fail("duplicate display names in the parameter table: %s" % ", ".join(duplicates))

    # The declared count lives next to the table; a mismatch means the extraction went wrong.
    header = os.path.splitext(table_path)[0] + ".h"
    if os.path.exists(header):
        with open(header, encoding="utf-8") as f:
            m = re.search(r"parameterCount\s*=\s*(\d+)", f.read())
        if m and int(m.group(1)) != len(names):
            fail("extracted %d names from %s but parameterCount is %s"
                 % (len(names), table_path, m.group(1)))
    return names


def read_table_choices(table_path):
    """{id: option names} for the choice parameters and {id: None} for the switches, read
    from the table and the choice lists beside it (ChoiceLists.h)."""
    with open(table_path, encoding="utf-8") as f:
        source = f.read()
    lists_path = os.path.join(os.path.dirname(table_path), "ChoiceLists.h")
    with open(lists_path, encoding="utf-8") as f:
        lists_source = f.read()

    arrays = {}
    for m in re.finditer(r"std::array<const char\*,\s*(\d+)>\s+(\w+)\s*\{([^}]*)\}", lists_source):
        names = [c_unescape(n) for n in re.findall(C_STRING, m.group(3))]
        if len(names) != int(m.group(1)):
            fail("%s: %s lists %d names, declares %s" % (lists_path, m.group(2), len(names), m.group(1)))
        arrays[m.group(2)] = names
    views = dict(re.findall(r"(\w+List)\s*\{\s*(\w+)\s*\}", source))

    row = re.compile(r"\{\s*" + C_STRING + r"\s*,\s*" + C_STRING + r"\s*,\s*\w*Kind::(\w+)\s*,[^{}]*?(?:&(\w+)|nullptr)\s*\}")
    result = {}
    for m in row.finditer(source):
        kind, view = m.group(3), m.group(4)
        if kind == "choice":
            if view not in views or views[view] not in arrays:
                fail("choice list %s of %s not found" % (view, m.group(1)))
            result[c_unescape(m.group(1))] = arrays[views[view]]
        elif kind == "boolean":
            result[c_unescape(m.group(1))] = None
    if not result:
        fail("no choice or switch parameters found in %s" % table_path)
    return result


def check_scale_points(table_path, uri, paths):
    """Every choice and switch parameter of the bundle: lv2:minimum 0, lv2:maximum N-1 and
    one scale point at each whole value from 0 to N-1, labelled with the option names."""
    expected = read_table_choices(table_path)
    triples = read_ntriples(paths)
    by_subject = {}
    for s_, p_, o_ in triples:
        by_subject.setdefault(s_, {}).setdefault(p_, []).append(o_)

    params = {}
    for s_, p_, o_ in triples:
        if s_ == uri and p_ == PATCH + "writable":
            params[o_.rsplit(":", 1)[-1]] = o_

    choices = switches = 0
    for pid, names in expected.items():
        if pid not in params:
            fail("the bundle has no parameter %s" % pid)
        props = by_subject.get(params[pid], {})
        count = len(names) if names is not None else 2
        low, high = props.get(LV2 + "minimum", ["?"])[0], props.get(LV2 + "maximum", ["?"])[0]
        if low != "0" or high != str(count - 1):
            fail("%s: range %s to %s, expected 0 to %d" % (pid, low, high, count - 1))

        points = []
        for node in props.get(LV2 + "scalePoint", []):
            point = by_subject.get(node, {})
            labels, values = point.get(RDFS_LABEL, []), point.get(RDF_VALUE, [])
            if len(labels) != 1 or len(values) != 1:
                fail("%s: a scale point without one label and one value" % pid)
            try:
                points.append((float(values[0]), labels[0]))
            except ValueError:
                fail("%s: scale point %r has the value %r" % (pid, labels[0], values[0]))
        points.sort()
        if [v for v, _ in points] != [float(i) for i in range(count)]:
            fail("%s: scale points at %s, expected the whole values 0 to %d"
                 % (pid, ", ".join("%g" % v for v, _ in points), count - 1))
        if names is not None:
            labels = [label for _, label in points]
            if labels != names:
                index = next(i for i, (a, b) in enumerate(zip(labels, names)) if a != b)
                fail("%s: scale point %d is %r, the table says %r" % (pid, index, labels[index], names[index]))
            choices += 1
        else:
            switches += 1
    return choices, switches


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if line.strip()]


# ---------------------------------------------------------------------------
# N-Triples (as written by serdi)

NT_LINE = re.compile(r'^(<[^>]*>|_:\S+)\s+<([^>]*)>\s+(.*?)\s*\.\s*$')
NT_LITERAL = re.compile(r'^"((?:[^"\\]|\\.)*)"(?:\^\^<[^>]*>|@[\w-]+)?$')


def nt_unescape(text):
    def repl(m):
        e = m.group(1)
        if e[0] in "uU":
            return chr(int(e[1:], 16))
        return {"t": "\t", "n": "\n", "r": "\r", "b": "\b", "f": "\f"}.get(e, e)
    return re.sub(r"\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)", repl, text)


def nt_term(text):
    if text.startswith("<") and text.endswith(">"):
        return text[1:-1]
    m = NT_LITERAL.match(text)
    if m:
        return nt_unescape(m.group(1))
    return text  # blank node


def read_ntriples(paths):
    triples = []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.strip()
                if not line or line.startswith("#"):
                    continue
                m = NT_LINE.match(line)
                if not m:
                    fail("unreadable N-Triples line %s:%d: %s" % (path, number, line))
                triples.append((nt_term(m.group(1)), m.group(2), nt_term(m.group(3))))
    return triples


def lv2_listing(uri, paths):
    """Lines "writable|readable|port <tab> ..." describing the plugin's controls."""
    triples = read_ntriples(paths)

    def objects(subject, predicate):
        return [o for s, p, o in triples if s == subject and p == predicate]

    if not objects(uri, RDF_TYPE):
        fail("the bundle does not describe %s" % uri)

    lines = []
    for kind in ("writable", "readable"):
        for param in objects(uri, PATCH + kind):
            types = objects(param, RDF_TYPE)
            labels = objects(param, RDFS_LABEL)
            if LV2 + "Parameter" not in types:
                fail("%s is patch:%s but not an lv2:Parameter" % (param, kind))
            if len(labels) != 1:
                fail("%s has %d rdfs:label entries" % (param, len(labels)))
            lines.append("%s\t%s\t%s" % (kind, param, labels[0]))

    for port in objects(uri, LV2 + "port"):
        types = objects(port, RDF_TYPE)
        if LV2 + "ControlPort" in types and LV2 + "InputPort" in types:
            designation = (objects(port, LV2 + "designation") or ["-"])[0]
            name = (objects(port, LV2 + "name") or ["?"])[0]
            lines.append("port\t%s\t%s" % (designation, name))
    return lines


def compare_names(what, expected, seen, ordered):
    if seen == expected:
        return
    missing = [n for n in expected if n not in seen]
    extra = [n for n in seen if n not in expected]
    doubled = sorted({n for n in seen if seen.count(n) > 1})
    parts = []
    if missing:
        parts.append("missing %d (first: %r)" % (len(missing), missing[0]))
    if extra:
        parts.append("unexpected %d (first: %r)" % (len(extra), extra[0]))
    if doubled:
        parts.append("repeated %r" % doubled[0])
    if parts:
        fail("%s: %d parameters, the table has %d: %s"
             % (what, len(seen), len(expected), "; ".join(parts)))
    if ordered:
        index = next(i for i, (a, b) in enumerate(zip(expected, seen)) if a != b)
        fail("%s lists the parameters in another order: #%d is %r, expected %r"
             % (what, index, seen[index], expected[index]))


def compare_lv2(expected, listing):
    writable, readable, undesignated = [], [], []
    for line in listing:
        kind, key, label = line.split("\t", 2)
        if kind == "writable":
            writable.append(label)
        elif kind == "readable":
            readable.append(label)
        elif kind == "port" and key == "-":
            undesignated.append(label)
    if undesignated:
        fail("the bundle has control input ports that are not host designations: %s"
             % ", ".join(undesignated))
    # Hosts are free to present patch parameters in any order; the set has to match.
    compare_names("patch:writable", sorted(expected), sorted(writable), ordered=False)
    compare_names("patch:readable", sorted(expected), sorted(readable), ordered=False)


# ---------------------------------------------------------------------------
# What Ardour showed (lines printed by list-parameters.lua)

def compare_host(fmt, expected, log_path):
    with open(log_path, encoding="utf-8", errors="replace") as f:
        records = [line.rstrip("\n").split("\t") for line in f if line.startswith("ZORVEL-")]

    errors = [r for r in records if r[0] == "ZORVEL-ERROR" and r[1] == fmt]
    if errors:
        fail("Ardour (%s): %s" % (fmt, errors[0][-1]))
    plugins = [r for r in records if r[0] == "ZORVEL-PLUGIN" and r[1] == fmt]
    if not plugins:
        fail("Ardour did not report the %s plug-in (script did not get that far)" % fmt)
    if plugins[0][2:4] != ["Zorvel", "Brimvale Audio"]:
        fail("Ardour (%s) loaded %r by %r instead of Zorvel by Brimvale Audio" % (fmt, plugins[0][2], plugins[0][3]))

    # ZORVEL-PARAM fmt kind id hidden toggled label
    params = [r for r in records if r[0] == "ZORVEL-PARAM" and r[1] == fmt]
    visible = [r for r in params if r[4] == "0"]

    if fmt == "LV2":
        # JUCE publishes its parameters as LV2 patch properties; its control ports are host
        # designations (enable, free-wheeling) that Ardour hides.
        ports = [r[6] for r in visible if r[2] == "port"]
        if ports:
            fail("Ardour shows LV2 control ports besides the parameters: %s" % ", ".join(ports))
        names = [r[6] for r in visible if r[2] == "property"]
        compare_names("Ardour (LV2)", sorted(expected), sorted(names), ordered=False)
    else:
        names = [r[6] for r in visible]
        # The JUCE VST3 wrapper appends its own toggled "Bypass" when the processor has none.
        if len(names) == len(expected) + 1 and names[-1] == "Bypass" and visible[-1][5] == "1":
            names = names[:-1]
        compare_names("Ardour (VST3)", expected, names, ordered=True)
    return len(names)


# ---------------------------------------------------------------------------
# Session file

def make_session_range(session_file, marker_name):
    with open(session_file, encoding="utf-8") as f:
        text = f.read()
    pattern = re.compile(r'<Location\b[^>]*\bname="%s"[^>]*/?>' % re.escape(marker_name))
    found = pattern.findall(text)
    if len(found) != 1:
        fail("expected one range marker %r in %s, found %d" % (marker_name, session_file, len(found)))
    element = found[0]
    if 'flags="IsRangeMarker"' not in element:
        fail("marker %r is not a plain range marker: %s" % (marker_name, element))
    replacement = element.replace('name="%s"' % marker_name, 'name="session"') \
                         .replace('flags="IsRangeMarker"', 'flags="IsSessionRange"')
    with open(session_file, "w", encoding="utf-8") as f:
        f.write(text.replace(element, replacement))


# ---------------------------------------------------------------------------
# WAV analysis

def read_wav(path):
    """(sample_rate, mono samples as floats). PCM 8/16/24/32 bits and IEEE float 32/64."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 12 or data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        fail("%s is not a RIFF/WAVE file" % path)

    fmt = None
    samples = None
    pos = 12
    while pos + 8 <= len(data):
        chunk_id, size = struct.unpack_from("<4sI", data, pos)
        body = data[pos + 8:pos + 8 + size]
        if chunk_id == b"fmt ":
            tag, channels, rate, _, block_align, bits = struct.unpack_from("<HHIIHH", body, 0)
            if tag == 0xFFFE and len(body) >= 26:
                tag = struct.unpack_from("<H", body, 24)[0]  # sub-format GUID starts with the tag
            fmt = (tag, channels, rate, block_align, bits)
        elif chunk_id == b"data":
            samples = body
        pos += 8 + size + (size & 1)

    if fmt is None or samples is None:
        fail("%s has no fmt or data chunk" % path)
    tag, channels, rate, block_align, bits = fmt
    width = bits // 8
    if channels < 1 or block_align != width * channels:
        fail("%s: unsupported layout (%d channels, %d bits)" % (path, channels, bits))
    usable = len(samples) - len(samples) % block_align

    if tag == 3 and bits in (32, 64):
        values = array("f" if bits == 32 else "d")
        values.frombytes(samples[:usable])
        if sys.byteorder != "little":
            values.byteswap()
    elif tag == 1 and bits in (16, 32):
        values = array("h" if bits == 16 else "i")
        values.frombytes(samples[:usable])
        if sys.byteorder != "little":
            values.byteswap()
        scale = float(1 << (bits - 1))
        values = [v / scale for v in values]
    elif tag == 1 and bits == 24:
        raw = samples[:usable]
        values = [int.from_bytes(raw[i:i + 3], "little", signed=True) / 8388608.0
                  for i in range(0, len(raw), 3)]
    elif tag == 1 and bits == 8:
        values = [(b - 128) / 128.0 for b in samples[:usable]]
    else:
        fail("%s: unsupported sample format (tag %d, %d bits)" % (path, tag, bits))

    if channels == 1:
        return rate, list(values)
    frames = len(values) // channels
    return rate, [sum(values[i * channels:(i + 1) * channels]) / channels for i in range(frames)]


def fft(values, inverse=False):
    """Iterative radix-2 FFT of a list of complex numbers (length a power of two)."""
    n = len(values)
    a = list(values)
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            a[i], a[j] = a[j], a[i]
    length = 2
    sign = 1.0 if inverse else -1.0
    while length <= n:
        step = complex(math.cos(2 * math.pi / length), sign * math.sin(2 * math.pi / length))
        half = length // 2
        twiddles = [1 + 0j]
        for _ in range(half - 1):
            twiddles.append(twiddles[-1] * step)
        for start in range(0, n, length):
            for k in range(half):
                u = a[start + k]
                v = a[start + k + half] * twiddles[k]
                a[start + k] = u + v
                a[start + k + half] = u - v
        length <<= 1
    if inverse:
        a = [x / n for x in a]
    return a


def estimate_pitch(x, rate, min_hz=20.0, max_hz=5000.0):
    """Fundamental of the segment x (YIN difference function computed through an FFT)."""
    max_lag = min(int(rate / min_hz), len(x) // 2)
    min_lag = max(2, int(rate / max_hz))
    window = len(x) - max_lag
    if window < 2 * min_lag or max_lag <= min_lag + 2:
        return None

    size = 1
    while size < len(x) + window:
        size <<= 1
    spectrum_x = fft([complex(v) for v in x] + [0j] * (size - len(x)))
    spectrum_w = fft([complex(v) for v in x[:window]] + [0j] * (size - window))
    cross = fft([a * b.conjugate() for a, b in zip(spectrum_x, spectrum_w)], inverse=True)

    energy = [0.0]
    for v in x:
        energy.append(energy[-1] + v * v)
    e0 = energy[window]

    diff = [0.0] * (max_lag + 1)
    for lag in range(1, max_lag + 1):
        diff[lag] = e0 + (energy[lag + window] - energy[lag]) - 2.0 * cross[lag].real

    # Cumulative-mean-normalised difference; first dip under the threshold wins.
    cmnd = [1.0] * (max_lag + 1)
    running = 0.0
    for lag in range(1, max_lag + 1):
        running += diff[lag]
        cmnd[lag] = diff[lag] * lag / running if running > 0 else 1.0

    best = None
    lag = min_lag
    while lag < max_lag:
        if cmnd[lag] < 0.15:
            while lag + 1 < max_lag and cmnd[lag + 1] < cmnd[lag]:
                lag += 1
            best = lag
            break
        lag += 1
    if best is None:
        best = min(range(min_lag, max_lag), key=lambda i: cmnd[i])
        if cmnd[best] > 0.5:
            return None  # nothing periodic (noise)

    # Parabolic interpolation around the minimum.
    if 1 <= best < max_lag:
        a, b, c = cmnd[best - 1], cmnd[best], cmnd[best + 1]
        denominator = a - 2 * b + c
        shift = 0.5 * (a - c) / denominator if denominator > 0 else 0.0
    else:
        shift = 0.0
    return rate / (best + shift)


def db(value):
    return 20 * math.log10(value) if value > 0 else float("-inf")


def analyse(path, threshold_db, skip_ms, window_ms):
    rate, x = read_wav(path)
    if not x:
        fail("%s holds no audio frames" % path)
    peak = max(abs(v) for v in x)
    result = {"rate": rate, "seconds": len(x) / rate, "peak_db": db(peak),
              "onset": None, "pitch": None, "pitch_window": window_ms / 1000}
    threshold = 10 ** (threshold_db / 20)
    if peak < threshold:
        return result

    onset = next(i for i, v in enumerate(x) if abs(v) >= threshold)
    result["onset"] = onset / rate

    start = onset + int(rate * skip_ms / 1000)
    coarse = estimate_pitch(x[start:start + int(rate * window_ms / 1000)], rate)
    result["pitch"] = coarse
    # A falling or rising pitch moves within the long window: measure again over
    # less than three periods right after the onset, searching around the last value.
    for _ in range(2):
        if result["pitch"] is None:
            break
        period = rate / result["pitch"]
        refined = estimate_pitch(x[start:start + int(2.75 * period)], rate,
                                 min_hz=result["pitch"] / 1.25, max_hz=result["pitch"] * 2)
        if refined is None:
            break
        result["pitch"] = refined
        result["pitch_window"] = 2.75 * period / rate
    return result


def semitones(a, b):
    return 12 * math.log2(a / b)


def describe(result):
    text = "%.2f s at %d Hz, peak %.1f dBFS" % (result["seconds"], result["rate"], result["peak_db"])
    if result["onset"] is None:
        return text + ", silent"
    text += ", sound from %.3f s" % result["onset"]
    if result["pitch"] is None:
        return text + ", no clear pitch"
    note = 69 + semitones(result["pitch"], 440.0)
    return text + ", first pitch %.1f Hz (MIDI %.2f, over %.0f ms)" % (
        result["pitch"], note, result["pitch_window"] * 1000)


def difference(path_a, path_b):
    """Level of the sample-by-sample difference of two renders, in dB relative to
    the louder of the two (minus infinity when they are identical)."""
    rate_a, a = read_wav(path_a)
    rate_b, b = read_wav(path_b)
    if rate_a != rate_b:
        fail("the renders have different sample rates (%d and %d Hz)" % (rate_a, rate_b))
    n = max(len(a), len(b))
    if n == 0:
        fail("both renders are empty")
    a = a + [0.0] * (n - len(a))
    b = b + [0.0] * (n - len(b))
    energy_a = sum(v * v for v in a)
    energy_b = sum(v * v for v in b)
    energy_d = sum((u - v) * (u - v) for u, v in zip(a, b))
    louder = max(energy_a, energy_b)
    if louder == 0:
        fail("both renders are silent")
    return 10 * math.log10(energy_d / louder) if energy_d > 0 else float("-inf"), \
        10 * math.log10(energy_a / energy_b) if energy_a > 0 and energy_b > 0 else float("nan")


def segment(x, rate, start, end):
    """Level, crest factor and the share of the energy below 1 kHz of x[start s, end s)."""
    part = x[int(start * rate):int(end * rate)]
    if len(part) < 4096:
        fail("the render is too short for a segment from %.2f to %.2f s" % (start, end))
    rms = math.sqrt(sum(v * v for v in part) / len(part))
    peak = max(abs(v) for v in part)
    middle = (len(part) - 4096) // 2
    window = [part[middle + i] * (0.5 - 0.5 * math.cos(2 * math.pi * i / 4095)) for i in range(4096)]
    energy = [abs(c) ** 2 for c in fft([complex(v) for v in window])[1:2048]]
    below = int(1000 * 4096 / rate)
    total = sum(energy)
    return {"rms_db": db(rms), "crest": peak / rms if rms > 0 else float("inf"),
            "low": sum(energy[:below]) / total if total > 0 else 0.0}


def choice_automation(path, filter_at, limiter_at):
    """Low-pass before filter_at, high-pass after it (the share below 1 kHz falls); Transparent
    before limiter_at, Soft Clip after it (louder, with a lower crest factor)."""
    rate, x = read_wav(path)
    a = segment(x, rate, filter_at - 0.45, filter_at - 0.05)
    b = segment(x, rate, filter_at + 0.1, limiter_at - 0.05)
    c = segment(x, rate, limiter_at + 0.1, limiter_at + 0.6)
    for name, seg in (("before the filter change", a), ("between the changes", b), ("after the limiter change", c)):
        if seg["rms_db"] < -50:
            fail("silent %s (%.1f dBFS)" % (name, seg["rms_db"]))
    report = ("filter type: %.0f%% of the energy below 1 kHz before, %.0f%% after; limiter mode: %.1f dB and crest %.2f "
              "before, %.1f dB and crest %.2f after" % (100 * a["low"], 100 * b["low"], b["rms_db"], b["crest"],
                                                          c["rms_db"], c["crest"]))
    if a["low"] - b["low"] < 0.25:
        fail("the filter type lane did not take effect: " + report)
    if c["rms_db"] - b["rms_db"] < 2.0 or b["crest"] / c["crest"] < 1.3:
        fail("the limiter mode lane did not take effect: " + report)
    return report


# ---------------------------------------------------------------------------
# LV2 state folders

STATE_MAGIC = 0x21324356  # the class library's binary XML frame: "VC2!", length, UTF-8 text


def read_state_xml(blob):
    if len(blob) < 9 or struct.unpack_from("<I", blob, 0)[0] != STATE_MAGIC:
        fail("not a saved state (no binary XML frame)")
    length = struct.unpack_from("<i", blob, 4)[0]
    if length <= 0 or length > len(blob) - 8:
        fail("the saved state's frame names %d bytes, %d are there" % (length, len(blob) - 8))
    return blob[8:8 + length].rstrip(b"\0").decode("utf-8")


def write_state_blob(xml_text):
    data = xml_text.encode("utf-8")
    return struct.pack("<Ii", STATE_MAGIC, len(data)) + data + b"\0"


def set_root_properties(xml_text, settings):
    """Sets attributes of the root element in place (the rest of the text stays as it is)."""
    match = re.search(r"<([A-Za-z_][\w.-]*)((?:\s+[\w.:-]+=\"[^\"]*\")*)\s*(/?)>", xml_text)
    if match is None:
        fail("the saved state has no root element")
    attributes = match.group(2)
    for key, value in settings:
        if not re.fullmatch(r"[A-Za-z_][\w.-]*", key):
            fail("not a property name: %r" % key)
        escaped = value.replace("&", "&amp;").replace("\"", "&quot;").replace("<", "&lt;")
        pattern = r"(\s%s=)\"[^\"]*\"" % re.escape(key)
        if re.search(pattern, attributes):
            attributes = re.sub(pattern, lambda m: '%s"%s"' % (m.group(1), escaped), attributes)
        else:
            attributes += ' %s="%s"' % (key, escaped)
    return xml_text[:match.start(2)] + attributes + xml_text[match.end(2):]


JUCE_BASE64 = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def juce_base64(data):
    """The class library's own text form of a memory block, which its LV2 wrapper stores and
    reads back: the size, a dot, then six bits a character from the lowest bit of the first
    byte up (not RFC 4648)."""
    chars = []
    for i in range(0, len(data), 3):
        group = int.from_bytes(data[i:i + 3], "little")
        chars.extend(JUCE_BASE64[(group >> shift) & 63] for shift in (0, 6, 12, 18))
    return "%d.%s" % (len(data), "".join(chars[:(len(data) * 8 + 5) // 6]))


def write_lv2_state(blob_path, uri, out_dir, settings):
    with open(blob_path, "rb") as f:
        xml_text = set_root_properties(read_state_xml(f.read()), settings)
    text = juce_base64(write_state_blob(xml_text))
    os.makedirs(out_dir, exist_ok=True)
    prefixes = ("@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n")
    with open(os.path.join(out_dir, "state.ttl"), "w") as f:
        f.write(prefixes + "<>\n\ta pset:Preset ;\n\tlv2:appliesTo <%s> ;\n\tstate:state [\n\t\t<%s:StateString> \"%s\"\n\t] .\n"
                % (uri, uri, text))
    with open(os.path.join(out_dir, "manifest.ttl"), "w") as f:
        f.write(prefixes + "<state.ttl>\n\ta pset:Preset ;\n\tlv2:appliesTo <%s> ;\n\trdfs:seeAlso <state.ttl> .\n" % uri)
    return xml_text


# ---------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)

    p = sub.add_parser("table-names")
    p.add_argument("table")

    p = sub.add_parser("lv2-params")
    p.add_argument("uri")
    p.add_argument("ntriples", nargs="+")

    p = sub.add_parser("compare-lv2")
    p.add_argument("expected")
    p.add_argument("listing")

    p = sub.add_parser("scale-points")
    p.add_argument("table")
    p.add_argument("uri")
    p.add_argument("ntriples", nargs="+")

    p = sub.add_parser("compare-host")
    p.add_argument("format", choices=["LV2", "VST3"])
    p.add_argument("expected")
    p.add_argument("log")

    p = sub.add_parser("session-range")
    p.add_argument("session_file")
    p.add_argument("marker")

    p = sub.add_parser("analyse")
    p.add_argument("wav")
    p.add_argument("--expect-hz", type=float)
    p.add_argument("--tolerance-semitones", type=float, default=1.0)
    p.add_argument("--threshold-db", type=float, default=-60.0)
    p.add_argument("--skip-ms", type=float, default=5.0, help="time after the onset before the pitch window")
    p.add_argument("--window-ms", type=float, default=80.0)
    p.add_argument("--expect-sound", action="store_true", help="fail when the peak stays under --threshold-db")

    p = sub.add_parser("differ")
    p.add_argument("wav_a")
    p.add_argument("wav_b")
    p.add_argument("--min-difference-db", type=float, default=-20.0,
                   help="the difference signal must be at least this loud relative to the louder render")

    p = sub.add_parser("lv2-state")
    p.add_argument("blob")
    p.add_argument("uri")
    p.add_argument("out_dir")
    p.add_argument("--set", action="append", default=[], metavar="KEY=VALUE")

    p = sub.add_parser("choice-automation")
    p.add_argument("wav")
    p.add_argument("--filter-at", type=float, required=True)
    p.add_argument("--limiter-at", type=float, required=True)

    args = parser.parse_args()
    try:
        if args.command == "table-names":
            print("\n".join(read_table_names(args.table)))
        elif args.command == "lv2-params":
            print("\n".join(lv2_listing(args.uri, args.ntriples)))
        elif args.command == "compare-lv2":
            compare_lv2(read_lines(args.expected), read_lines(args.listing))
        elif args.command == "scale-points":
            choices, switches = check_scale_points(args.table, args.uri, args.ntriples)
            print("%d choice and %d switch parameters have their scale points at their own values, named as in the table"
                  % (choices, switches))
        elif args.command == "compare-host":
            count = compare_host(args.format, read_lines(args.expected), args.log)
            print("Ardour (%s) shows the %d parameters of the table" % (args.format, count))
        elif args.command == "session-range":
            make_session_range(args.session_file, args.marker)
        elif args.command == "analyse":
            result = analyse(args.wav, args.threshold_db, args.skip_ms, args.window_ms)
            print(describe(result))
            if args.expect_sound and result["onset"] is None:
                fail("the render is silent (peak %.1f dBFS, under %.0f dBFS)" % (result["peak_db"], args.threshold_db))
            if args.expect_hz is not None:
                if result["onset"] is None:
                    fail("the render is silent (peak %.1f dBFS)" % result["peak_db"])
                if result["pitch"] is None:
                    fail("no pitch found after the onset at %.3f s" % result["onset"])
                off = semitones(result["pitch"], args.expect_hz)
                if abs(off) > args.tolerance_semitones:
                    fail("first pitch %.1f Hz is %+.2f semitones from the expected %.1f Hz"
                         % (result["pitch"], off, args.expect_hz))
        elif args.command == "lv2-state":
            settings = []
            for item in args.set:
                key, sep, value = item.partition("=")
                if not sep:
                    fail("--set wants KEY=VALUE, got %r" % item)
                settings.append((key, value))
            write_lv2_state(args.blob, args.uri, args.out_dir, settings)
            print("wrote %s/state.ttl%s" % (args.out_dir, "".join(" (%s=%s)" % kv for kv in settings)))
        elif args.command == "choice-automation":
            print(choice_automation(args.wav, args.filter_at, args.limiter_at))
        elif args.command == "differ":
            diff_db, ratio_db = difference(args.wav_a, args.wav_b)
            print("difference %.1f dB relative to the louder render (energy ratio %+.1f dB)" % (diff_db, ratio_db))
            if diff_db == float("-inf"):
                fail("the renders are identical")
            if diff_db < args.min_difference_db:
                fail("the renders are alike: their difference is %.1f dB under the louder one (allowed: %.0f dB under)"
                     % (-diff_db, -args.min_difference_db))
    except CheckFailure as e:
        print("FAIL: %s" % e)
        return 1
    except OSError as e:
        print("FAIL: %s" % e)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
