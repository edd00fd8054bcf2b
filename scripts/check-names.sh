#!/bin/sh
# The naming rule (README, "Developing"): clang-tidy's readability-identifier-naming with the
# repository's .clang-tidy over every source file of src/, and every class in the header file
# of its own name. BUILD_DIR holds the compile commands (a configured build folder).
set -eu
BUILD_DIR=${1:?usage: check-names.sh BUILD_DIR}
cd "$(dirname "$0")/.."
status=0

# Each class in the file of its own name: class FooBar in foo_bar.h.
for header in $(git ls-files 'src/*.h'); do
    file=$(basename "$header" .h)
    for class in $(sed -nE 's/^class ([A-Za-z0-9]+)( final)? *(:|\{).*/\1/p' "$header"); do
        snake=$(printf '%s' "$class" | sed -E 's/([a-z0-9])([A-Z])/\1_\2/g; s/([A-Z])([A-Z][a-z])/\1_\2/g' | tr 'A-Z' 'a-z')
        if [ "$snake" != "$file" ]; then
            echo "$header: class $class belongs in $snake.h"
            status=1
        fi
    done
done

# Headers are checked through the sources that include them (the build folder reaches our
# headers through links under include/); the sources are checked in batches, each batch as one
# file that includes them (check-names-batched.py).
python3 scripts/check-names-batched.py "$BUILD_DIR" "^$(pwd)/src/.*\.cpp$" \
    '/(src|include/[a-z_]+)/[a-z_]+/([a-z_]+/)?[a-z0-9_]+\.(h|cpp)$' > "$BUILD_DIR/check-names.found" ||
    status=1
# One line for each name that breaks the rule (a header's once, however many include it).
cat "$BUILD_DIR/check-names.found"
exit $status
