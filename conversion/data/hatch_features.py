#!/usr/bin/python3
# The features-only compiler of the OpenType export: compiles a feature file into a font
# file that holds only the layout tables (GSUB, GPOS), naming glyphs through the glyph
# order that the driver hands over on standard input (one "index name" line a glyph; a
# later name of an index already seen is another name of that glyph).
#
#   hatch_features.py RUNNAME FEATUREFILE INCLUDEDIR OUTPUT
#
# A glyph name that the glyph order does not know gives the note 'Glyph "x" not in font'
# with the file and line, and the rule that uses it is left out. Messages are written in
# the kit's form "RUNNAME [NOTE] text", "[ERROR]", "[FATAL]"; a fatal error exits with 1.
import os
import sys

RUN = sys.argv[1] if len(sys.argv) > 1 else "HOT"


def say(kind, text):
    sys.stdout.write("%s [%s] %s\n" % (RUN, kind, text))
    sys.stdout.flush()


def fatal(text):
    say("FATAL", text)
    sys.exit(1)


def read_glyph_order(text):
    names = {}
    aliases = {}
    for line in text.splitlines():
        parts = line.split(None, 1)
        if len(parts) != 2:
            continue
        try:
            gid = int(parts[0])
        except ValueError:
            continue
        if gid < 0 or gid > 65534:
            continue
        name = parts[1].strip()
        if gid in names:
            aliases[name] = names[gid]
        else:
            names[gid] = name
    count = max(names) + 1 if names else 1
    taken = set(names.values())
    order = []
    for gid in range(count):
        name = names.get(gid)
        if name is None:
            name = ".hatch%d" % gid
            while name in taken:
                name += "_"
        order.append(name)
    return order, aliases


class Filter:
    """Leaves out the rules that name glyphs the font does not hold."""

    def __init__(self, ast, glyphs, aliases):
        self.ast = ast
        self.glyphs = glyphs
        self.aliases = aliases

    def note(self, name, location):
        where = ""
        if location is not None:
            where = " [%s %s]" % (getattr(location, "file", None) or "", getattr(location, "line", 0) or 0)
        say("NOTE", 'Glyph "%s" not in font%s' % (name, where))

    def resolve(self, name):
        if name in self.glyphs:
            return name
        return self.aliases.get(name)

    def value(self, v, location):
        """Renames aliases in place; False when the value names a missing glyph."""
        ast = self.ast
        if isinstance(v, ast.GlyphName):
            r = self.resolve(v.glyph)
            if r is None:
                self.note(v.glyph, location)
                return False
            v.glyph = r
            return True
        if isinstance(v, ast.GlyphClass) and not isinstance(v, ast.GlyphClassName):
            kept = []
            for g in v.glyphs:
                r = self.resolve(g)
                if r is None:
                    self.note(g, location)
                else:
                    kept.append(r)
            had = len(v.glyphs) > 0
            v.glyphs = kept
            if hasattr(v, "original"):
                v.original = []
                v.curr = 0
            return bool(kept) or not had
        if isinstance(v, (list, tuple)):
            ok = True
            for item in v:
                ok = self.value(item, location) and ok
            return ok
        if isinstance(v, dict):
            ok = True
            for item in v.values():
                ok = self.value(item, location) and ok
            return ok
        return True

    def block(self, block):
        ast = self.ast
        kept = []
        for s in block.statements:
            if isinstance(s, ast.Comment):
                kept.append(s)
                continue
            if hasattr(s, "statements"):
                self.block(s)
                kept.append(s)
                continue
            if isinstance(s, ast.GlyphClassDefinition):
                self.value(s.glyphs, s.location)
                kept.append(s)
                continue
            ok = True
            for k, v in vars(s).items():
                if k == "location":
                    continue
                ok = self.value(v, s.location) and ok
            if ok:
                kept.append(s)
        block.statements = kept


def main():
    if len(sys.argv) != 5:
        fatal("usage: hatch_features.py RUNNAME FEATUREFILE INCLUDEDIR OUTPUT")
    feature_file, include_dir, output = sys.argv[2], sys.argv[3], sys.argv[4]
    try:
        with open(feature_file, "rb"):
            pass
    except OSError:
        say("ERROR", "Specifed feature file not found: %s " % feature_file)
        return 0
    try:
        from fontTools.feaLib import ast
        from fontTools.feaLib.builder import Builder
        from fontTools.feaLib.error import FeatureLibError
        from fontTools.feaLib.parser import Parser
        from fontTools.ttLib import TTFont
    except ImportError as e:
        fatal("the feature compiler needs fontTools (Debian package python3-fonttools): %s" % e)
    order, aliases = read_glyph_order(sys.stdin.read())
    glyphs = set(order)

    class QuietParser(Parser):
        # The missing glyphs are reported (and their rules left out) by the filter.
        def check_glyph_name_in_glyph_set(self, *names):
            pass

    try:
        doc = QuietParser(feature_file, glyphNames=glyphs | set(aliases),
                          includeDir=include_dir or None).parse()
        Filter(ast, glyphs, aliases).block(doc)
        font = TTFont()
        font.setGlyphOrder(order)
        Builder(font, doc).build(tables=["GSUB", "GPOS"])
        font.save(output)
    except FeatureLibError as e:
        fatal(str(e))
    except Exception as e:  # anything else the compiler or the writer ran into
        fatal("%s: %s" % (type(e).__name__, e))
    say("NOTE", "Wrote new font file '%s'." % os.path.basename(output))
    return 0


if __name__ == "__main__":
    sys.exit(main())
