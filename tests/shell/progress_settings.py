#!/usr/bin/env python3
"""The learner's progress in the program's settings file, for the Xvfb tests.

write FILE [KEY=VALUE ...] [MODE:CLASS=PERCENT ...]
    Writes an XML settings file: each KEY=VALUE as a string, and "levels" and "showWelcomeScrene" as the
    program stores them (keyed archives), every class at 0 but those given; the welcome screen is off.
read FILE MODE CLASS
    Prints the stored percentage of that class (the file as the program writes it, binary or XML).
"""
import plistlib
import sys

MODES = ("Easy", "Medium", "Hard")
CLASSES = 5


def cls(name):
    return {"$classname": name, "$classes": [name, "NSObject"]}


def archive(objects):
    return plistlib.dumps({"$archiver": "NSKeyedArchiver", "$version": 100000,
                           "$top": {"root": plistlib.UID(1)}, "$objects": objects},
                          fmt=plistlib.FMT_BINARY)


def levels_archive(percents):
    # $null, the dictionary, its three keys, one array per mode with its own numbers, the class entries.
    objects = ["$null", None] + list(MODES)
    arrays = []
    for mode in MODES:
        numbers = []
        for value in percents[mode]:
            numbers.append(plistlib.UID(len(objects)))
            objects.append(float(value))
        arrays.append({"NS.objects": numbers})
    array_class = len(objects) + len(arrays)
    refs = []
    for a in arrays:
        a["$class"] = plistlib.UID(array_class)
        refs.append(plistlib.UID(len(objects)))
        objects.append(a)
    objects.append(cls("NSArray"))
    objects[1] = {"NS.keys": [plistlib.UID(2 + i) for i in range(len(MODES))], "NS.objects": refs,
                  "$class": plistlib.UID(len(objects))}
    objects.append(cls("NSDictionary"))
    return archive(objects)


def unarchive(data):
    top = plistlib.loads(data)
    objects = top["$objects"]

    def resolve(ref):
        value = objects[ref.data] if isinstance(ref, plistlib.UID) else ref
        if isinstance(value, dict) and "NS.keys" in value:
            return {resolve(k): resolve(v) for k, v in zip(value["NS.keys"], value["NS.objects"])}
        if isinstance(value, dict) and "NS.objects" in value:
            return [resolve(v) for v in value["NS.objects"]]
        return value

    return resolve(top["$top"]["root"])


def main(argv):
    if len(argv) >= 2 and argv[0] == "write":
        strings = {}
        percents = {mode: [0.0] * CLASSES for mode in MODES}
        for arg in argv[2:]:
            key, value = arg.split("=", 1)
            if ":" in key and key.split(":")[0] in MODES:
                mode, number = key.split(":")
                percents[mode][int(number) - 1] = float(value)
            else:
                strings[key] = value
        strings["levels"] = levels_archive(percents)
        strings["showWelcomeScrene"] = archive(["$null", False])
        with open(argv[1], "wb") as f:
            plistlib.dump(strings, f, fmt=plistlib.FMT_XML)
        return 0
    if len(argv) == 4 and argv[0] == "read":
        with open(argv[1], "rb") as f:
            settings = plistlib.load(f)
        print(unarchive(settings["levels"])[argv[2]][int(argv[3]) - 1])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
