#!/bin/sh
# Checks the build step that mends the LV2 description: the framework's helper writes a fresh
# description for a copy of the built binary, the step turns it into exactly the bundle's
# dsp.ttl, and a second run of the step changes nothing.
# Usage: lv2_description_check.sh <bundle folder> <framework helper> <mend tool>
set -eu
bundle=$1
helper=$2
mend=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$bundle"/*.so "$work"/
for binary in "$work"/*.so; do "$helper" "$binary"; done

if cmp -s "$work/dsp.ttl" "$bundle/dsp.ttl"; then
    echo "the bundle's dsp.ttl is the framework's own: the mend step did not run" >&2
    exit 1
fi
"$mend" "$work"
cmp "$work/dsp.ttl" "$bundle/dsp.ttl"
"$mend" "$work"
cmp "$work/dsp.ttl" "$bundle/dsp.ttl"
echo "dsp.ttl mended as built, and a second run leaves it unchanged"
