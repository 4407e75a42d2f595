#!/usr/bin/env python3
"""Writes the small seed corpora of the fuzz targets (run once; the seeds are kept in the tree)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def crc16(data):
    value = 0xFFFF
    for b in data:
        value ^= b << 8
        for _ in range(8):
            value = ((value << 1) ^ 0x1021) if value & 0x8000 else value << 1
            value &= 0xFFFF
    return value


def crc32_widened(data):
    value = 0xFFFFFFFF
    for b in data:
        for byte in (0, 0, 0, b):
            value ^= byte << 24
            for _ in range(8):
                value = ((value << 1) ^ 0x04C11DB7) if value & 0x80000000 else value << 1
                value &= 0xFFFFFFFF
    return value


def with_crc32(data):
    return data + struct.pack('<I', crc32_widened(data))


def answer(cmd, payload=None):
    out = bytes([0xA9, 0x56, cmd])
    if payload is not None:
        out += payload + struct.pack('<H', crc16(payload))
    return out


def record(text):
    return text + ('%04X' % crc16(text)).encode() + b'\xff\xff'


def firmware(sections):
    body = b''
    for area, dev, size, records in sections:
        body += bytes([area]) + dev + bytes([0, 1, 2]) + struct.pack('<III', 35, size, len(records))
        for address, data, check in records:
            body += struct.pack('<I', address) + data.ljust(size - 6, b'\0') + struct.pack('<H', check)
    return with_crc32(struct.pack('<I', 4 + len(body) + 4) + body)


def write(target, name, data):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


flash = bytes((i * 7 + 1) & 0xFF for i in range(200))
write('fuzz_transport', 'ack', bytes([0xB7, 0, 0]) + answer(0xB3))
write('fuzz_transport', 'info', bytes([0xB1, 59, 0]) + answer(0xB1, b'\x01\x02\x22\0\0\0T\x01\x02\x03'.ljust(45, b'#')))
write('fuzz_transport', 'read59', bytes([0xB7, 59, 0]) + answer(0xB7, flash[:59]))
write('fuzz_transport', 'read200', bytes([0xB7, 200, 0]) + answer(0xB7, flash))
write('fuzz_transport', 'length0', bytes([0xB7, 0, 0]) + answer(0xB7, b''))
write('fuzz_transport', 'rejected', bytes([0xB1, 59, 0]) + bytes([0xA9, 0x00, 0xB7]))

example = b'0101;0102;0250;\nAlpha;Beta\n02doors;04bonnet\n01central lock\nGamma\n02doors\n\n'
write('fuzz_cardatabase', 'example', record(example))
write('fuzz_cardatabase', 'untrailered', example + b'\xff\xff')
write('fuzz_cardatabase', 'warnings', record(b'0007;\nZeta\nzzx;02\n0Ay;q\n'))
write('fuzz_cardatabase', 'utf8', record('0300;0301;\nЛада;Иж\n02двери\n03\n'.encode()))

block = bytes(range(256)) * 4
write('fuzz_firmwareimage', 'one', firmware([(4, b'T\x01\x02\x03', 1030, [(0x08004000, block, 0x1234), (0x08004400, block[::-1], 0)])]))
write('fuzz_firmwareimage', 'two', firmware([(4, b'S\x12\x34\x56', 22, [(0, b'0123456789abcdef', 1)]), (5, b'S\x12\x34\x56', 6, [(7, b'', 2)])]))

page = bytearray(1020)
page[0:2] = b'\x34\x12'
page[2:17] = bytes([1, 2, 1, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 1, 2])
page[17:] = bytes((i * 7 + 3) & 0xFF for i in range(17, 1020))
write('fuzz_settingsblock', 'page', bytes([1, 0x65, 0x00]) + with_crc32(bytes(page)))
write('fuzz_settingsblock', 'erased', bytes([0, 0, 0]) + b'\xff' * 1024)

SETTING_NAMES = ['Педаль тормоза', 'Стояночный тормоз', 'Двигатель заведен', 'Зажигание', 'Двери',
                 'Багажник', 'Капот', 'Управление аварийной сигнализацией',
                 'Закрыть центральный замок', 'Открыть центральный замок', 'Открыть багажник',
                 'Последовательное открытие дверей', 'Функция "Комфорт"',
                 'Управление штатной сигнализацией']


def backup(page_bytes, car_name, serial):
    import json
    number = (page_bytes[0] >> 4) * 10 + (page_bytes[0] & 15) + (page_bytes[1] >> 4) * 1000 \
        + (page_bytes[1] & 15) * 100
    offsets = [2 + k if k <= 6 else 3 + k for k in range(14)]
    return json.dumps({
        'format': 'tarsvind-settings-backup', 'version': 1, 'identifier': 'A-120b-0500',
        'serial': serial, 'firmwareVersion': '1.02.0034',
        'time': '2024-05-01T12:34:56.789+03:00',
        'car': {'number': number, 'name': car_name},
        'settings': [{'name': n, 'on': page_bytes[o] == 1} for n, o in zip(SETTING_NAMES, offsets)],
        'page': page_bytes.hex(),
    }, ensure_ascii=False, indent=4).encode()


sealed = with_crc32(bytes(page))
write('fuzz_backupfile', 'backup', backup(sealed, 'Лада Веста', '000123'))
write('fuzz_backupfile', 'cyrillic-serial', backup(with_crc32(b'\x01\x01' + bytes(page[2:])), '', 'ТК-0042'))
write('fuzz_backupfile', 'edited-page', backup(sealed, 'x', '1').replace(b'"page": "3412', b'"page": "3512'))
write('fuzz_backupfile', 'newer', backup(sealed, 'x', '1').replace(b'"version": 1', b'"version": 2'))
