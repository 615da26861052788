#!/usr/bin/env python3
"""Turns the hand-written XML keyed archives here into binary property lists with real UID objects
(XML can only spell a UID as {"CF$UID": n}). Run after editing an .xml file; commit both."""
import pathlib
import plistlib


def uids(value):
    if isinstance(value, dict):
        if list(value) == ["CF$UID"]:
            return plistlib.UID(value["CF$UID"])
        return {k: uids(v) for k, v in value.items()}
    if isinstance(value, list):
        return [uids(v) for v in value]
    return value


here = pathlib.Path(__file__).parent
for xml in sorted(here.glob("*.xml")):
    data = uids(plistlib.loads(xml.read_bytes()))
    xml.with_suffix(".bplist").write_bytes(plistlib.dumps(data, fmt=plistlib.FMT_BINARY, sort_keys=False))
    print("wrote", xml.with_suffix(".bplist").name)
