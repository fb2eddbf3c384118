#!/usr/bin/python3
"""Writes placeholder preset files into resources/presets/ so that the set of
embedded resources is complete: the three init patches and the 78 factory
presets (10 Zorvel, 34 Whiskel, 34 Gyrabble). Each file is an empty
parameter list; real patches replace them later.

Debian packages needed: python3 (standard library only).

Usage: /usr/bin/python3 tools/make_placeholder_presets.py [--out DIR]
"""

import argparse
import os

PLACEHOLDER = b'<?xml version="1.0" encoding="UTF-8"?>\r\n<PARAMETERS/>\r\n'

INIT_PRESETS = ['WhiskelInit.wskl', 'GyrabbleInit.wskl', 'GyrabbleManualInit.gyrb']

# (file-name stem, extension, count). Plain ASCII names without spaces, so
# that each one is also a valid resource symbol.
FACTORY_SETS = [
    ('ZorvelFactory', 'zrvel', 10),
    ('WhiskelFactory', 'wskl', 34),
    ('GyrabbleFactory', 'gyrb', 34),
]


def preset_names():
    names = list(INIT_PRESETS)
    for stem, extension, count in FACTORY_SETS:
        names += ['%s%02d.%s' % (stem, number, extension) for number in range(1, count + 1)]
    return names


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--out', default=os.path.join(here, '..', 'resources', 'presets'))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name in preset_names():
        with open(os.path.join(args.out, name), 'wb') as f:
            f.write(PLACEHOLDER)


if __name__ == '__main__':
    main()
