#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (fuzz/corpus/<target>/) from the built game
data and small hand-made cases. Usage: make_corpus.py DATA_FOLDER [CHAR_TXT]"""
import os
import struct
import sys

data = sys.argv[1]
char_txt = open(sys.argv[2], 'rb').read() if len(sys.argv) > 2 else b''
here = os.path.dirname(os.path.abspath(__file__))


def shipped(name):
    with open(os.path.join(data, name), 'rb') as f:
        return f.read()


def part(b):
    return struct.pack('<H', len(b)) + b


def seeds(target, cases):
    folder = os.path.join(here, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    for name, content in cases.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(content)


stat_block = lambda n: bytes([n]) + bytes(127)
seeds('stat', {'five': stat_block(5), 'full': stat_block(30), 'damaged': bytes([200]), 'empty': b''})
seeds('seed', {'seed': struct.pack('<h', 1234) + bytes(6), 'negative': struct.pack('<h', -32600) + bytes(126),
               'short': b'\x01'})
weapon = shipped('WEAPON.DAT')
seeds('weapon', {'shipped': weapon, 'short': weapon[:400], 'quoted': b'"A,B",1\r\n' * 230})
seeds('picture', {'shipped_head': shipped('PICTURE.EXE')[:2048], 'header_only': bytes([0xFD, 0, 0xB8, 0, 0, 16, 0]) + bytes(16)})

# Level: level, offset (2 bytes), facing, walk, LEVEL.INF (empty: the shipped one), level file.
walk = bytes(range(64))
level_seeds = {}
for n in (1, 7, 15):
    maze = shipped('MAZE%02d.DAT' % n)
    level_seeds['maze%02d' % n] = bytes([n - 1]) + struct.pack('<H', 510) + bytes([1]) + part(walk) + part(b'') + maze
level_seeds['directory'] = bytes([0]) + struct.pack('<H', 510) + bytes([1]) + part(walk) + part(shipped('LEVEL.INF')) + shipped('MAZE01.DAT')
seeds('level', level_seeds)

# Monster: level, picture digit, guardian, decoder start (2 bytes), mirrored, MONSTER.INF, picture file.
pictures = {}
for n, digit in ((1, 0), (9, 5)):
    pic = shipped('MONSTER%d.EXE' % digit)[:3500]
    pictures['level%d' % n] = bytes([n - 1, digit, 1]) + struct.pack('<H', 1) + bytes([n & 1]) + part(b'') + pic
pictures['catalogue'] = bytes([2, 0, 0]) + struct.pack('<H', 1) + bytes([0]) + part(shipped('MONSTER.INF')) + shipped('MONSTER0.EXE')[:2000]
seeds('monster', pictures)

seeds('script', {'keys': b'a{ENTER}\n{F10}{CODE 200}{SCAN 120}{LBRACE}{IDLE 3}{CLOCK 01:02:03}{DUMP x}',
                 'game': b'2{ENTER}1{ENTER}PW{ENTER}99{ENTER}1FFRFL{ESC}',
                 'bad': b'{CODE 256}{NOPE'})
seeds('key_decoder', {'cursor': b'\x1b[A\x1b[B\x1bOC\x1b[1;5C\x1b[3~', 'function': b'\x1bOP\x1b[11~\x1b[21~',
                      'utf8': 'a\u00e9\u2591\u00c7b\x1b'.encode(), 'mixed': b'q\x1b\x1bx\xc3'})
seeds('line_input', {'text': b'\x00HELLO', 'numbers': bytes([0x31]) + b'12,-3.5E2', 'quoted': bytes([0x11]) + b'"A,B",7',
                     'editing': bytes([0x10]) + b'12\x08\x083'})

if char_txt:
    seeds('char_sheet', {'roster': bytes([len(char_txt) // 79]) + char_txt, 'one': bytes([1]) + char_txt[:79],
                         'count_past_end': bytes([30]) + char_txt[:158]})
    # SAVE.RUN: size, then levels etc. as the game writes them come from a real save; this one
    # is hand-made from the field layout the game reads.
    seeds('save_run', {'roster_only': part(b'') + char_txt})
