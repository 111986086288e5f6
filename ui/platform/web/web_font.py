#!/usr/bin/env python3
"""The page's font: Liberation Sans cut to the characters of Latin-1, as WOFF2; with --whole,
the desktop's: every character and the box drawn for the ones it lacks, as TrueType.

    web_font.py LiberationSans-Regular.ttf kestravin-sans.woff2
    web_font.py --whole LiberationSans-Regular.ttf kestravin-sans.ttf

A cut or renamed font is a modified version under the SIL Open Font License, which may not bear the
reserved name "Liberation": it is named Kestravin Sans. Needs Debian's python3-fonttools and
python3-brotli.
"""
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def rename(font):
    """Names the font Kestravin Sans in the family's names, not in its copyright or licence."""
    for record in font['name'].names:
        if record.nameID in (1, 3, 4, 6, 16, 18, 21):
            text = record.toUnicode()
            text = text.replace('Liberation Sans', 'Kestravin Sans')
            text = text.replace('LiberationSans', 'KestravinSans')
            record.string = text


def main(source, target):
    font = TTFont(source)
    options = subset.Options()
    options.flavor = 'woff2'
    options.layout_features = []  # the page draws its texts without kerning, as the desktop
    options.name_IDs = ['*']
    options.name_languages = ['*']
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)))
    subsetter.subset(font)
    rename(font)
    font.flavor = 'woff2'
    font.save(target)


def whole(source, target):
    """The desktop draws with the glyphs and hinting unchanged: the font is only renamed, so
    that no installed Liberation Sans of another version can stand in for it."""
    font = TTFont(source)
    rename(font)
    font.save(target)


if __name__ == '__main__':
    if len(sys.argv) == 4 and sys.argv[1] == '--whole':
        whole(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3:
        main(sys.argv[1], sys.argv[2])
    else:
        sys.exit('usage: web_font.py [--whole] SOURCE.ttf TARGET')
