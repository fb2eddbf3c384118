#!/usr/bin/python3
"""Writes the instrument's embedded presets from the table in tools/factory_presets.py.

Outputs, all committed:
- resources/presets/*: the three init presets and the 78 factory presets, in the
  plug-in's own preset file layout (the layout saveUserPreset writes);
- the preset lines of resources/Resources.cmake (between the two marker comments);
- source/persistence/FactoryPresetList.h: the factory file names and the embedded
  resource of each, which the plug-in writes into the user's preset folder and
  the menus use as their factory lists.

Parameter defaults are read from source/parameters/ParameterTable.cpp and the
choice list lengths from source/parameters/ChoiceLists.h; the score guard's
constants from source/persistence/ScoreGuardSettings.h, so that the game-level
presets carry tokens the plug-in accepts.

Debian packages needed: python3 (standard library only).

Usage:
  /usr/bin/python3 tools/make_presets.py            write everything
  /usr/bin/python3 tools/make_presets.py --check    exit 1 when a written file is out of date
  /usr/bin/python3 tools/make_presets.py --self-test
"""

import argparse
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..'))
sys.path.insert(0, HERE)

import factory_presets as table  # noqa: E402

PARAMETER_TABLE = os.path.join(ROOT, 'source', 'parameters', 'ParameterTable.cpp')
CHOICE_LISTS = os.path.join(ROOT, 'source', 'parameters', 'ChoiceLists.h')
GUARD_SETTINGS = os.path.join(ROOT, 'source', 'persistence', 'ScoreGuardSettings.h')
PRESET_DIR = os.path.join(ROOT, 'resources', 'presets')
RESOURCES_CMAKE = os.path.join(ROOT, 'resources', 'Resources.cmake')
FACTORY_LIST_HEADER = os.path.join(ROOT, 'source', 'persistence', 'FactoryPresetList.h')

EXPECTED_COUNTS = {'base': 10, 'cat': 34, 'game': 34}
MAX_SCORE = 99999999
MAX_NAME_CHARACTERS = 24

# Parameters that sound at the base level; the rest keep their defaults there.
BASE_LEVEL_PARAMETERS = {
    'waveform', 'startPitch', 'endPitch', 'octave', 'dropTime', 'dropSync', 'dropDivision', 'curve', 'dropShape',
    'attackTime', 'attackCurve', 'releaseTime', 'releaseCurve', 'outputGain', 'limiterAmount', 'limiterMode',
}
OWN_RATE_TARGETS = {'lfo1Target': 12, 'lfo2Target': 13, 'lfo3Target': 20, 'lfo4Target': 21}

CMAKE_BEGIN = '        # Presets: written by tools/make_presets.py from tools/factory_presets.py'
CMAKE_END = '        # End of presets'


class TableError(Exception):
    pass


# ---------------------------------------------------------------------------
# Reading the C++ sources


def read_parameters():
    """{id: (kind, start, end, step, default, choice_count)} in host order."""
    choices = open(CHOICE_LISTS, encoding='utf-8').read()
    list_sizes = {name: int(size) for size, name in
                  re.findall(r'std::array<const char\*, (\d+)> (\w+)', choices)}

    source = open(PARAMETER_TABLE, encoding='utf-8').read()
    views = dict(re.findall(r'(\w+List) \{ (\w+Names) \}', source))
    rows = re.findall(r'\{ "(\w+)", "[^"]*", Kind::(\w+), ([-\d.e]+), ([-\d.e]+), ([-\d.e]+), ([-\d.e]+), '
                      r'([-\d.e]+), (?:&(\w+)|nullptr) \}', source)
    parameters = {}
    for pid, kind, start, end, step, _centre, default, view in rows:
        count = list_sizes[views[view]] if view else 0
        parameters[pid] = (kind, float(start), float(end), float(step), float(default), count)
    if len(parameters) != 137:
        raise TableError('expected 137 parameters in %s, found %d' % (PARAMETER_TABLE, len(parameters)))
    return parameters


def read_guard_constants():
    text = open(GUARD_SETTINGS, encoding='utf-8').read()
    found = {name: int(value, 0) for name, value in
             re.findall(r'inline constexpr (?:juce::uint32|int) (\w+) = (0x[0-9a-fA-F]+|\d+)u?;', text)}
    needed = ['scoreMask', 'scoreRotation', 'checkSalt', 'checkMultiplier', 'nameSeed', 'nameMultiplier',
              'nameRotation', 'secondSalt', 'lengthMultiplier']
    missing = [n for n in needed if n not in found]
    if missing:
        raise TableError('missing guard constants in %s: %s' % (GUARD_SETTINGS, ', '.join(missing)))
    return found


# ---------------------------------------------------------------------------
# Score guard (the same steps as source/persistence/ScoreGuard.cpp)

MASK32 = 0xFFFFFFFF


def rotl(x, bits):
    bits &= 31
    return x if bits == 0 else ((x << bits) | (x >> (32 - bits))) & MASK32


def score_check(score, g):
    h = ((score ^ g['checkSalt']) * g['checkMultiplier']) & MASK32
    return (h ^ (h >> 16)) & 0xFFFF


def encode_score(score, g):
    score = max(0, min(MAX_SCORE, int(score)))
    word = rotl(score ^ g['scoreMask'], g['scoreRotation'])
    return '%08x%04x' % (word, score_check(score, g))


def decode_score(token, g):
    """The score, or None for an invalid token."""
    if len(token) != 12 or any(c not in '0123456789abcdefABCDEF' for c in token):
        return None
    word, check = int(token[:8], 16), int(token[8:], 16)
    score = rotl(word, 32 - g['scoreRotation']) ^ g['scoreMask']
    if score > MAX_SCORE or score_check(score, g) != check:
        return None
    return score


def encode_player(name, g):
    if isinstance(name, bytes):
        name = name.decode('utf-8', 'replace')
    chars = [ord(c) for c in name]
    ascii_space = {0x20, 0x09, 0x0A, 0x0B, 0x0C, 0x0D}
    while chars and chars[0] in ascii_space:
        chars.pop(0)
    while chars and chars[-1] in ascii_space:
        chars.pop()
    chars = [c - 32 if 0x61 <= c <= 0x7A else c for c in chars][:MAX_NAME_CHARACTERS]
    if not chars:
        return ''
    h = g['nameSeed']
    for c in chars:
        h = rotl(((h ^ c) * g['nameMultiplier']) & MASK32, g['nameRotation'])
    second = ((h ^ g['secondSalt']) + len(chars) * g['lengthMultiplier']) & MASK32
    second ^= second >> 15
    second = (second * g['checkMultiplier']) & MASK32
    second ^= second >> 13
    return '%08x%08x' % (h, second)


# Known answers, shared with tests/ScoreGuardTests.cpp: both implementations must give these.
SCORE_VECTORS = [(0, '92dc2b474b31'), (1, '92dc0b47b489'), (5000, '90ad2b474761'), (9000, '96b92b47c43e'),
                 (123456, 'ae942b47dad2'), (99999999, '2ec3cbf9d459')]
PLAYER_VECTORS = [('', ''), ('   ', ''), ('Purrcy', '478bd10f62cb273d'), ('  purrcy\t', '478bd10f62cb273d'),
                  ('Zo\u00eb', '0df225fb524eb4e9'), ('ZO\u00cb', '0debd9f7c5ef3852'),
                  ('ABCDEFGHIJKLMNOPQRSTUVWXYZ', '3b7f3f2729d48df5'), ('abcdefghijklmnopqrstuvwx', '3b7f3f2729d48df5'),
                  (b'\xed\xa0\x80', '7d2b080a3f40f312'), ('\ufffd\ufffd\ufffd', '7d2b080a3f40f312')]


# ---------------------------------------------------------------------------
# Preset documents


def float32(value):
    return struct.unpack('<f', struct.pack('<f', float(value)))[0]


def format_value(value):
    """The preset value rule: six decimals, trailing zeros and dot removed, and a
    text that is exactly "-0" written as "0" (so -0.75 stays -0.75)."""
    value = float32(value)
    if value != value or value in (float('inf'), float('-inf')):
        value = 0.0
    text = '%.6f' % value
    while '.' in text and text.endswith('0'):
        text = text[:-1]
    if text.endswith('.'):
        text = text[:-1]
    if text == '-0':
        text = '0'
    return text


LEGAL_ATTRIBUTE_CHARACTERS = set('abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'
                                 " .,;:-()_+=?!$#@[]/|*%~{}'\\")


def escape_attribute(text):
    """Attribute text as the class library's XML writer escapes it."""
    named = {'&': '&amp;', '"': '&quot;', '>': '&gt;', '<': '&lt;'}
    return ''.join(ch if ch in LEGAL_ATTRIBUTE_CHARACTERS else named.get(ch, '&#%d;' % ord(ch)) for ch in text)


def preset_document(attributes, values, parameters):
    """The bytes of a preset file: the class library's default XML text form
    (declaration, empty line, root attributes wrapped after 60 columns,
    children indented by two, CRLF line ends, final CRLF)."""
    merged = {pid: info[4] for pid, info in parameters.items()}
    merged.update(values)
    nl = '\r\n'
    out = ['<?xml version="1.0" encoding="UTF-8"?>', nl, nl, '<PARAMETERS']
    line_length = 0
    indent = ' ' * len('PARAMETERS ')
    for name, value in attributes:
        if line_length > 60:
            out += [nl, indent]
            line_length = 0
        text = ' %s="%s"' % (name, escape_attribute(value))
        out.append(text)
        line_length += len(text.encode('utf-8'))
    out.append('>')
    for pid in sorted(merged):
        out += [nl, '  <PARAM id="%s" value="%s"/>' % (pid, format_value(merged[pid]))]
    out += [nl, '</PARAMETERS>', nl]
    return ''.join(out).encode('utf-8')


def level_attributes(level, g):
    info = table.LEVELS[level]
    version_name, version = info['version']
    attributes = [('whiskelMode', '0' if level == 'base' else '1'), ('gyrabbleMode', '1' if level == 'game' else '0'),
                  (version_name, str(version)), ('product', info['product']), ('presetFormatVersion', '2'),
                  ('valuePrecision', '6')]
    if level == 'game':
        attributes += [('gyrabbleScoreToken', encode_score(0, g)), ('gyrabblePlayerToken', ''),
                       ('gyrabbleHighScoreEventCount', '0')]
    return attributes


# ---------------------------------------------------------------------------
# Table checks


def check_value(where, pid, value, parameters):
    if pid not in parameters:
        raise TableError('%s: unknown parameter "%s"' % (where, pid))
    kind, start, end, step, _default, count = parameters[pid]
    if kind == 'boolean':
        if value not in (0, 1):
            raise TableError('%s: %s must be 0 or 1' % (where, pid))
    elif kind == 'choice':
        if value != int(value) or not 0 <= value < count:
            raise TableError('%s: %s must be a choice index 0..%d' % (where, pid, count - 1))
    else:
        if not start <= value <= end:
            raise TableError('%s: %s = %r outside %g..%g' % (where, pid, value, start, end))
        if step > 0:
            steps = (float32(value) - start) / step
            if abs(steps - round(steps)) > 1e-3:
                raise TableError('%s: %s = %r is not on its step %g' % (where, pid, value, step))
    if pid in OWN_RATE_TARGETS and value == OWN_RATE_TARGETS[pid]:
        raise TableError('%s: %s names the LFO\'s own rate' % (where, pid))


def canonical_literal(value):
    text = repr(float(value)) if isinstance(value, float) else str(value)
    if text.endswith('.0'):
        text = text[:-2]
    return text


TITLE = re.compile(r"^[A-Za-z0-9][A-Za-z0-9 '\-]*[A-Za-z0-9]$")


def check_table(parameters):
    for preset in table.INIT_PRESETS:
        for pid, value in preset['values'].items():
            check_value(preset['file'], pid, value, parameters)
            if format_value(value) != canonical_literal(value):
                raise TableError('%s: %s would be written as %s, not exactly %s'
                                 % (preset['file'], pid, format_value(value), canonical_literal(value)))

    for level, presets in table.FACTORY_PRESETS.items():
        if len(presets) != EXPECTED_COUNTS[level]:
            raise TableError('%s level: %d presets, expected %d' % (level, len(presets), EXPECTED_COUNTS[level]))
        seen_titles, seen_sounds = {}, {}
        for title, values in presets:
            if not TITLE.match(title) or len(title) > 40 or '  ' in title:
                raise TableError('title "%s" is not a plain file name' % title)
            if title.lower() in seen_titles:
                raise TableError('%s level: title "%s" twice' % (level, title))
            seen_titles[title.lower()] = True
            for pid, value in values.items():
                check_value(title, pid, value, parameters)
                if level == 'base' and pid not in BASE_LEVEL_PARAMETERS:
                    raise TableError('%s: %s does not sound at the base level' % (title, pid))
            sound = tuple(sorted((pid, format_value(v)) for pid, v in values.items()
                                 if format_value(v) != format_value(parameters[pid][4])))
            if sound in seen_sounds:
                raise TableError('%s level: "%s" sounds like "%s"' % (level, title, seen_sounds[sound]))
            seen_sounds[sound] = title


# ---------------------------------------------------------------------------
# Outputs


def camel(title):
    return ''.join(word[:1].upper() + word[1:] for word in re.split(r'[^A-Za-z0-9]+', title) if word)


def resource_name(file_name):
    """The embedded resource name the class library's binary-data builder gives a file."""
    name = re.sub(r'[^A-Za-z0-9_]', '', file_name.replace(' ', '_').replace('.', '_'))
    return '_' + name if name[:1].isdigit() else name


def factory_entries():
    """[(level, title, file name in the user's folder, resource file name)] in table order."""
    entries = []
    for level in ('base', 'cat', 'game'):
        info = table.LEVELS[level]
        for number, (title, values) in enumerate(table.FACTORY_PRESETS[level], 1):
            entries.append((level, title, values, '%s.%s' % (title, info['extension']),
                            '%s%02d_%s.%s' % (info['resource_stem'], number, camel(title), info['extension'])))
    return entries


def build_outputs():
    parameters = read_parameters()
    guard = read_guard_constants()
    check_table(parameters)

    files = {}
    for preset in table.INIT_PRESETS:
        attributes = [(n, encode_score(0, guard) if v is None else v) for n, v in preset['attributes']]
        files[preset['file']] = preset_document(attributes, preset['values'], parameters)

    entries = factory_entries()
    for level, _title, values, _file_name, resource_file in entries:
        files[resource_file] = preset_document(level_attributes(level, guard), values, parameters)

    cmake_lines = [CMAKE_BEGIN, '        # Init patches']
    cmake_lines += ['        ${CMAKE_CURRENT_LIST_DIR}/presets/%s' % p['file'] for p in table.INIT_PRESETS]
    for level, heading in (('base', 'Base-level'), ('cat', 'Cat-level'), ('game', 'Game-level')):
        cmake_lines.append('        # %s factory presets' % heading)
        cmake_lines += ['        ${CMAKE_CURRENT_LIST_DIR}/presets/%s' % e[4] for e in entries if e[0] == level]
    cmake_lines.append(CMAKE_END)

    header = ['#pragma once', '',
              '// Written by tools/make_presets.py from tools/factory_presets.py: edit the table there',
              '// and run the tool again.', '',
              'namespace zorvel', '{',
              'struct FactoryPreset', '{',
              '    const char* fileName;     // the title plus the level\'s extension, as written into the preset folder',
              '    const char* resourceName; // the embedded resource that holds the file',
              '};', '']
    for level, array in (('base', 'zorvelFactoryPresets'), ('cat', 'whiskelFactoryPresets'),
                         ('game', 'gyrabbleFactoryPresets')):
        header.append('inline constexpr FactoryPreset %s[] = {' % array)
        header += ['    { "%s", "%s" },' % (e[3], resource_name(e[4])) for e in entries if e[0] == level]
        header += ['};', '']
    header += ['} // namespace zorvel', '']

    return files, cmake_lines, '\n'.join(header).encode('utf-8')


def updated_cmake(cmake_lines):
    text = open(RESOURCES_CMAKE, encoding='utf-8').read()
    lines = text.split('\n')
    if CMAKE_BEGIN in lines:
        start, end = lines.index(CMAKE_BEGIN), lines.index(CMAKE_END) + 1
    else:
        # First run over the older list: everything from the init patches to the closing bracket.
        start = lines.index('        # Init patches')
        end = start
        while lines[end].strip() != ')':
            end += 1
    lines[start:end] = cmake_lines
    text = '\n'.join(lines)
    text = text.replace('tools/make_assets.py and tools/make_placeholder_presets.py',
                        'tools/make_assets.py and tools/make_presets.py')
    return text.encode('utf-8')


def self_test():
    guard = read_guard_constants()
    failures = []
    for score, token in SCORE_VECTORS:
        if encode_score(score, guard) != token:
            failures.append('score %d: %s, expected %s' % (score, encode_score(score, guard), token))
        if decode_score(token, guard) != score:
            failures.append('token %s does not decode to %d' % (token, score))
    for name, token in PLAYER_VECTORS:
        if encode_player(name, guard) != token:
            failures.append('name %r: %s, expected %s' % (name, encode_player(name, guard), token))
    for bad in ('92dc2b474b3', '92dc2b474b310', '92dc2b474b30', '92dc2b474b3g', ' 2dc2b474b31', '+2dc2b474b31'):
        if decode_score(bad, guard) is not None:
            failures.append('tampered token %r accepted' % bad)
    if decode_score('92DC2B474B31', guard) != 0:
        failures.append('a token in upper-case digits is not read like its lower-case form')
    for value, text in ((2.43, '2.43'), (20000, '20000'), (0.1234567, '0.123457'), (-0.0000001, '0'),
                        (3, '3'), (-0.75, '-0.75'), (-0.0, '0'), (float('nan'), '0'), (float('inf'), '0')):
        if format_value(value) != text:
            failures.append('value %r written as %s, expected %s' % (value, format_value(value), text))
    for failure in failures:
        print('FAIL:', failure)
    return not failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--check', action='store_true', help='only compare; exit 1 when anything is out of date')
    parser.add_argument('--self-test', action='store_true', help='check the guard and the value rule, write nothing')
    args = parser.parse_args()

    if args.self_test:
        ok = self_test()
        print('self-test', 'passed' if ok else 'FAILED')
        return 0 if ok else 1

    if not self_test():
        return 1

    try:
        files, cmake_lines, header = build_outputs()
    except TableError as error:
        print('error:', error, file=sys.stderr)
        return 1

    wanted = {os.path.join(PRESET_DIR, name): data for name, data in files.items()}
    wanted[RESOURCES_CMAKE] = updated_cmake(cmake_lines)
    wanted[FACTORY_LIST_HEADER] = header
    stale = sorted(os.path.join(PRESET_DIR, n) for n in os.listdir(PRESET_DIR)
                   if os.path.join(PRESET_DIR, n) not in wanted) if os.path.isdir(PRESET_DIR) else []

    outdated = [path for path, data in wanted.items()
                if not os.path.isfile(path) or open(path, 'rb').read() != data]
    if args.check:
        for path in outdated + stale:
            print('out of date:', os.path.relpath(path, ROOT))
        return 1 if outdated or stale else 0

    os.makedirs(PRESET_DIR, exist_ok=True)
    for path in stale:
        os.remove(path)
    for path in outdated:
        with open(path, 'wb') as f:
            f.write(wanted[path])
    print('%d presets; %d files written, %d removed' % (len(files), len(outdated), len(stale)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
