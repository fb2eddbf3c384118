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

# Markup inside comments and character data, which must count for nothing: closing tags
# there cannot make room for nesting past the limit.
def hidden_nesting(kind, depth=9):
    hidden = ("<!--%s-->" if kind == "comment" else "<![CDATA[%s]]>") % ("</PARAMETERS>" * 3000)
    return hidden + "<e>" * depth + "</e>" * depth

ENTITY_DENSE = ' gyrabblePlayerName="%s"' % ("&amp;" * 6000)
OVERSIZED_KEYS = (' gyrabblePlayerName="%s" gyrabbleCurrentScore="%s" gyrabbleReturnPage="%s" gyrabbleReturnPatchXml="%s"'
                  % ("x" * 300, "1" * 100, "&quot;" * 70, "&lt;PARAMETERS pad=&quot;%s&quot;/&gt;" % ("&amp;" * 7000)))
BOM = "\ufeff"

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
    "comment-hides-nesting.bin": blob(params(children=hidden_nesting("comment"))),
    "data-hides-nesting.bin": blob(params(children=hidden_nesting("data"))),
    "entity-dense-attribute.bin": blob(params(ENTITY_DENSE)),
    "oversized-carried-keys.bin": blob(params(OVERSIZED_KEYS, '<PARAM id="startPitch" value="1%s"/>' % (" " * 100))),
    "byte-order-mark.bin": blob(BOM + params()),
    "two-byte-order-marks.bin": blob(BOM + BOM + params()),
}

# Preset seeds beyond the hostile ones: the shapes real presets come in, and
# the game tokens whole, tampered and oversized. Tokens come from the preset
# generator, which uses the plug-in's own guard constants.
import sys
sys.path.insert(0, HERE)
import make_presets  # noqa: E402

GUARD = make_presets.read_guard_constants()

def preset(product, attrs="", children="", decl='<?xml version="1.0" encoding="UTF-8"?>\r\n', nl="\r\n"):
    return (decl + '<PARAMETERS product="%s"%s>%s' % (product, attrs, nl)
            + children.replace("/>", "/>" + nl) + "</PARAMETERS>" + nl).encode("utf-8")

def p(pid, value):
    return '<PARAM id="%s" value="%s"/>' % (pid, value)

GAME_TOKENS = ' gyrabbleScoreToken="%s" gyrabblePlayerToken="%s" gyrabbleHighScoreEventCount="3"' % (
    make_presets.encode_score(4242, GUARD), make_presets.encode_player("Mittens", GUARD))
TAMPERED = ' gyrabbleScoreToken="%s"' % (make_presets.encode_score(4242, GUARD)[:-1] + "0")

PRESET = {
    "game-with-tokens.gyrb": preset("Gyrabble", GAME_TOKENS, p("waveform", "24") + p("gyrabbleSparkAmount", "2")),
    "tampered-token.gyrb": preset("Gyrabble", TAMPERED + ' gyrabbleHighScoreEventCount="-9"', p("startPitch", "5")),
    "oversized-tokens.gyrb": preset("Gyrabble", ' gyrabbleScoreToken="%s" gyrabblePlayerToken="%s" gyrabblePlayerName="%s"'
                                    % ("f" * 5000, "0" * 100000, "\u00e9" * 20000)),
    "malformed-utf8-name.gyrb": preset("Gyrabble").replace(b'product="Gyrabble"', b'product="Gyrabble" gyrabblePlayerName="\xed\xa0\x80\xc3 x\xff"'),
    "foreign-product.wskl": preset("Zorvel", "", p("startPitch", "5")),
    "lower-case-product.wskl": preset("whiskel", "", p("startPitch", "5")),
    "own-rate-and-ranges.wskl": preset("Whiskel", "", p("lfo2Target", "13") + p("lfo1Target", "13") + p("octave", "99")
                                       + p("filterCutoff", "-5") + p("waveform", "1e9")),
    "odd-ids-and-values.zrvel": preset("Zorvel", "", p("curve", "0.5") + p("curve", "-0.25") + p("", "3") + p("noSuchParam", "1")
                                       + p("startPitch", "") + p("endPitch", "abc") + p("dropTime", "1e999")
                                       + '<PARAM id="octave"/><OTHER id="waveform" value="3"/>'),
    "single-quotes-lf-few-params.wskl": preset("Whiskel", ' whiskelPresetVersion="5"', p("waveform", "12") + p("startPitch", "-3"),
                                               decl="<?xml version='1.0' encoding='UTF-8'?>\n", nl="\n"),
    "byte-order-mark.zrvel": b"\xef\xbb\xbf" + preset("Zorvel", "", p("startPitch", "2")),

    "entity-bomb.wskl": BOMB.encode(),
    "external-dtd.gyrb": EXTERNAL.encode(),
    "deep-nesting.zrvel": DEEP.encode(),
    "non-finite-values.wskl": NANS.encode(),
    "other-root.zrvel": b'<?xml version="1.0"?><SOMETHING/>',
    "instruction-in-content.wskl": preset("Whiskel", "", p("startPitch", "5") + '<?xml version="1.0"?>x'),
    "cut-off-reference.zrvel": preset("Zorvel", "", p("startPitch", "5")) + b"&#x",
    "empty.gyrb": b"",
    "comment-hides-nesting.wskl": preset("Whiskel", "", p("startPitch", "5") + hidden_nesting("comment")),
    "data-hides-nesting.zrvel": preset("Zorvel", "", p("startPitch", "5") + hidden_nesting("data", 8)),
    "entity-dense-attribute.wskl": preset("Whiskel", ' x="%s"' % ("&#10;" * 1024), p("startPitch", "5")),
    "oversized-values.gyrb": preset("Gyrabble", ' gyrabbleHighScoreEventCount="%s"' % ("9" * 100), p("startPitch", "5" + " " * 100)),
    "two-byte-order-marks.zrvel": b"\xef\xbb\xbf" + b"\xef\xbb\xbf" + preset("Zorvel", "", p("startPitch", "2")),
}

def write(folder, files):
    path = os.path.join(ROOT, folder)
    os.makedirs(path, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(path, name), "wb") as f:
            f.write(data)

write("state", STATE)
write("preset", PRESET)
