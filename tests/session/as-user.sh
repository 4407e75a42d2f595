#!/bin/sh
# Runs a test program as the unprivileged user "nobody" when started as root, else as it is:
# checks that depend on file permissions mean nothing for root. The program is copied to a
# folder "nobody" can reach, since the build tree may sit in root's home.
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
program=$1
shift
place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
chmod 755 "$place"
cp "$program" "$place/"
setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$place/$(basename "$program")" "$@"
