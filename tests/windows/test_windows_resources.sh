#!/usr/bin/env bash
# The Windows programs' resources (packaging/windows/qs40283.rc.in through
# cmake/QsWindowsResources.cmake) compiled with MinGW's windres, and what Windows would show of
# them read back from the compiled resources: the version block's numbers and strings from the
# project's one version, and every image of packaging/icons/qs40283.ico as the program's icon.
# Exit 77 (a skip) when windres is missing.
# Usage: test_windows_resources.sh SOURCE_DIR WORK_DIR CMAKE VERSION
set -euo pipefail
source_dir=$1
work=$2
cmake=$3
version=$4
windres=x86_64-w64-mingw32-windres
command -v "$windres" >/dev/null || { echo "SKIP: $windres is not installed (binutils-mingw-w64-x86-64)"; exit 77; }

rm -rf "$work" && mkdir -p "$work"
"$cmake" -DQS_RC_OUTPUT="$work/qs40283.rc" -DPROJECT_VERSION="$version" \
    -DQS_SOURCE_DIR="$source_dir" -P "$source_dir/cmake/QsWindowsResources.cmake"
"$windres" -O res "$work/qs40283.rc" -o "$work/qs40283.res"
"$windres" -O coff "$work/qs40283.rc" -o "$work/qs40283.o" # as the build links it

python3 - "$work/qs40283.res" "$source_dir/packaging/icons/qs40283.ico" "$version" <<'PY'
import struct, sys

res_path, ico_path, version = sys.argv[1:]
data = open(res_path, 'rb').read()

def name_or_id(buf, pos):
    if struct.unpack_from('<H', buf, pos)[0] == 0xFFFF:
        return struct.unpack_from('<H', buf, pos + 2)[0], pos + 4
    end = pos
    while struct.unpack_from('<H', buf, end)[0] != 0:
        end += 2
    return buf[pos:end].decode('utf-16-le'), end + 2

resources = []  # (type, name, bytes)
pos = 0
while pos + 8 <= len(data):
    size, header = struct.unpack_from('<II', data, pos)
    kind, p = name_or_id(data, pos + 8)
    name, p = name_or_id(data, p)
    body = data[pos + header: pos + header + size]
    if size:
        resources.append((kind, name, body))
    pos = (pos + header + size + 3) & ~3

def fail(message):
    print('FAIL: ' + message)
    sys.exit(1)

RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
# The version: VS_FIXEDFILEINFO's numbers, and the strings Windows' file properties show.
versions = [body for kind, _, body in resources if kind == RT_VERSION]
if len(versions) != 1:
    fail(f'{len(versions)} version resources instead of one')
block = versions[0]
signature = block.find(struct.pack('<I', 0xFEEF04BD))
if signature < 0:
    fail('no VS_FIXEDFILEINFO in the version resource')
file_ms, file_ls, product_ms, product_ls = struct.unpack_from('<IIII', block, signature + 8)
parts = [int(p) for p in version.split('.')] + [0, 0, 0]
want_ms, want_ls = (parts[0] << 16) | parts[1], (parts[2] << 16) | parts[3]
if (file_ms, file_ls) != (want_ms, want_ls) or (product_ms, product_ls) != (want_ms, want_ls):
    fail(f'file version {file_ms >> 16}.{file_ms & 0xFFFF}.{file_ls >> 16}.{file_ls & 0xFFFF} '
         f'is not {version}')
for key, value in (('FileVersion', version), ('ProductVersion', version),
                   ('ProductName', 'QS40283 Configurator'), ('CompanyName', 'Tarvix'),
                   ('OriginalFilename', 'qs40283.exe')):
    entry = (key + '\0').encode('utf-16-le')
    at = block.find(entry)
    if at < 0:
        fail(f'no {key} in the version strings')
    at = (at + len(entry) + 3) & ~3
    shown = block[at: at + 2 * (len(value) + 1)].decode('utf-16-le')
    if shown != value + '\0':
        fail(f'{key} is {shown!r}, not {value!r}')

# The icon: one group, and its images are the .ico's images byte for byte.
ico = open(ico_path, 'rb').read()
_, ico_type, count = struct.unpack_from('<HHH', ico, 0)
if ico_type != 1 or count == 0:
    fail('packaging/icons/qs40283.ico is not an icon file')
images = []
for i in range(count):
    size, offset = struct.unpack_from('<II', ico, 6 + 16 * i + 8)
    images.append(ico[offset: offset + size])
groups = [body for kind, _, body in resources if kind == RT_GROUP_ICON]
icons = [body for kind, _, body in resources if kind == RT_ICON]
if len(groups) != 1:
    fail(f'{len(groups)} icon groups instead of one')
if sorted(icons) != sorted(images):
    fail(f'the icon resources ({len(icons)}) are not the {count} images of qs40283.ico')
print(f'PASS: version {version} in numbers and strings; icon with {count} images')
PY
