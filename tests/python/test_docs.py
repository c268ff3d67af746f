"""The first example of docs/python.md prints what the guide shows."""

import re

from conftest import SOURCE_DIR, run_python


def block(markdown, info):
    match = re.search(rf"^```{info}\n(.*?)^```$", markdown, re.S | re.M)
    assert match, f"no block {info!r} in docs/python.md"
    return match[1]


def test_the_first_table_prints_what_the_guide_shows():
    guide = (SOURCE_DIR / "docs" / "python.md").read_text(encoding="utf-8")
    result = run_python(["-c", block(guide, "python start")])
    assert result.returncode == 0, result.stderr
    assert result.stdout.decode() == block(guide, "output start")
