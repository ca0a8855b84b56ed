#!/bin/sh
# Runs a test of the sound device, and once more if it fails. These tests
# time the cues against a real sound server on a machine that other work
# shares, where one stall of the whole machine can spoil one recording; a
# fault of the device fails both runs.
"$@" && exit 0
echo "once_more.sh: failed; running it once more" >&2
exec "$@"
