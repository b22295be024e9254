#!/usr/bin/python3
"""Outside checks of the dialog layer's files: runs the test program's artifact tests into
a temporary folder, then reads the profile with configparser, checks the listing page with
tidy and the printouts with pdfinfo and pdftotext."""
import configparser
import os
import re
import subprocess
import sys
import tempfile


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as out:
        env = dict(os.environ, KORRIN_ARTIFACTS=out, QT_QPA_PLATFORM='offscreen')
        subprocess.run([program, '--gtest_filter=OutsideArtifacts.*'], env=env, check=True)

        ini = configparser.RawConfigParser(strict=True)
        ini.optionxform = str
        with open(os.path.join(out, 'Korrin', 'PanelryProfile.ini'), encoding='ascii') as f:
            ini.read_file(f)
        sec = ini['FontExpImpConfig']
        assert sec.getint('StandardLayout') == 1, sec['StandardLayout']
        assert sec.getint('BodySize') == 15000
        assert sec.getfloat('Scale') == 0.5, sec['Scale']
        assert abs(sec.getfloat('Ratio') - 2.25) < 1e-6, sec['Ratio']
        assert sec['ChaFile'] == '/usr/share/tarsel/standard.cha'
        assert sec.getint('Negative') == -3
        assert ini['LogList']['DialogItemClass'] == 'CLogList'

        page = os.path.join(out, 'listing.htm')
        tidy = subprocess.run(['tidy', '-errors', '-quiet', page], capture_output=True, text=True)
        # 0: clean, 1: warnings only (such as the missing document type); 2: errors
        assert tidy.returncode in (0, 1), tidy.stderr
        assert 'Error:' not in tidy.stderr, tidy.stderr
        html = open(page, encoding='latin-1').read()
        assert 'a &lt; b' in html and 'x &amp; y' in html and '&lt;tag&gt;' in html
        assert '<title>Listing &lt;test&gt; &amp; more</title>' in html

        expect = {'exact_2n.pdf': (3, 140), 'n_plus_1.pdf': (2, 71), 'three.pdf': (1, 3)}
        for name, (pages, lines) in expect.items():
            pdf = os.path.join(out, name)
            info = subprocess.run(['pdfinfo', pdf], capture_output=True, text=True, check=True).stdout
            got = int(re.search(r'^Pages:\s+(\d+)', info, re.M).group(1))
            assert got == pages, (name, got, pages)
            assert 'A4' in info or '595' in info, info
            for p in range(1, pages + 1):
                text = subprocess.run(['pdftotext', '-layout', '-f', str(p), '-l', str(p), pdf, '-'],
                                      capture_output=True, text=True, check=True).stdout
                assert '- %d -' % p in text, (name, p, text[-200:])
                body = [l for l in text.splitlines() if 'listing line' in l]
                want = min(70, lines - 70 * (p - 1)) if p <= (lines + 69) // 70 else 0
                assert len(body) == max(want, 0), (name, p, len(body), want)
            first = subprocess.run(['pdftotext', '-f', '1', '-l', '1', pdf, '-'],
                                   capture_output=True, text=True, check=True).stdout
            assert 'listing line 1' in first
    print('dialog layer outside checks passed')


if __name__ == '__main__':
    main()
