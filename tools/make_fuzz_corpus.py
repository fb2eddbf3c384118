#!/usr/bin/env python3
"""Writes the committed seed corpus of crafted inputs for the state and preset fuzzers.

Each file is also replayed by the regular test suite, so every crafted case
stays covered without running a fuzzer.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "fuzz", "corpus")

def blob(text, declared=None, nul=True):
    data = text.encode("utf-8")
    n = len(data) if declared is None else declared
    return b"VC2!" + struct.pack("<i", n) + data + (b"\0" if nul else b"")

def params(extra_attrs="", children=""):
    return ('<?xml version="1.0" encoding="UTF-8"?> <PARAMETERS whiskelMode="1"%s>%s</PARAMETERS>'
            % (extra_attrs, children))

BOMB = ('<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY a "aaaaaaaaaa">'
        + "".join('<!ENTITY %s "%s">' % (chr(98 + i), ("&%s;" % chr(97 + i)) * 10) for i in range(8))
        + ']><PARAMETERS x="&i;"/>')
EXTERNAL = '<?xml version="1.0"?><!DOCTYPE PARAMETERS SYSTEM "file:///etc/passwd"><PARAMETERS/>'
DEEP = "<PARAMETERS>" + "<PARAM>" * 3000
NANS = params(children='<PARAM id="dropTime" value="nan"/><PARAM id="curve" value="inf"/>'
                       '<PARAM id="startPitch" value="-1e400"/><PARAM id="octave" value="abc"/>')
PATCH_BOMB = params(' zorvelPatchXml="%s"' % BOMB.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;"))
GAME = params(' gyrabbleMode="1" gyrabbleReturnPatchXml="&lt;PARAMETERS&gt;&lt;PARAM id=&quot;endPitch&quot; value=&quot;3&quot;/&gt;&lt;/PARAMETERS&gt;"'
              ' gyrabbleCurrentScore="999999999999" gyrabbleReturnPage="-40"')

STATE = {
    "valid-minimal.bin": blob(params()),
    "entity-bomb.bin": blob(BOMB),
    "external-dtd.bin": blob(EXTERNAL),
    "deep-nesting.bin": blob(DEEP),
    "non-finite-values.bin": blob(NANS),
    "patch-text-bomb.bin": blob(PATCH_BOMB),
    "game-return.bin": blob(GAME),
    "length-beyond-data.bin": blob(params(), declared=1 << 30, nul=False),
    "negative-length.bin": blob(params(), declared=-5),
    "wrong-magic.bin": b"VC3!" + blob(params())[4:],
    "truncated.bin": blob(params())[:20],
    "not-utf8.bin": b"VC2!" + struct.pack("<i", 6) + b"\xff\xfe<\x00P>",
}

PRESET = {
    "entity-bomb.wskl": BOMB.encode(),
    "external-dtd.gyrb": EXTERNAL.encode(),
    "deep-nesting.zrvel": DEEP.encode(),
    "non-finite-values.wskl": NANS.encode(),
    "other-root.zrvel": b'<?xml version="1.0"?><SOMETHING/>',
    "empty.gyrb": b"",
}

def write(folder, files):
    path = os.path.join(ROOT, folder)
    os.makedirs(path, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(path, name), "wb") as f:
            f.write(data)

write("state", STATE)
write("preset", PRESET)
