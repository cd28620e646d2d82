#!/bin/sh
# Writes, for the linker, a "-u" option for every symbol the shared module $1
# leaves undefined, into $2: the executable that loads the module then keeps
# what its static libraries have of them. Weak references may stay unresolved,
# and versioned symbols come from the system's libraries: neither needs one.
set -e
nm -u -P "$1" | awk '$2 == "U" && $1 !~ /@/ { print "-u " $1 }' > "$2.tmp"
mv "$2.tmp" "$2"
