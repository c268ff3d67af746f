"""The Dask example: 64 files through a LocalCluster of 4 worker processes
give the outputs of velora -d, byte for byte."""

from conftest import EXAMPLES, SOURCE_DIR, require_module, run_python, run_tool

SCRIPT = SOURCE_DIR / "examples" / "dask" / "convert_corpus.py"


def make_corpus(folder, count):
    """`count` files of the examples' inputs: LF and CR LF line ends, an
    empty file, and a file without a final line end."""
    texts = [(EXAMPLES / name / "input.txt").read_bytes() for name in ("greek-latin", "typography")]
    folder.mkdir()
    for i in range(count):
        text = texts[i % 2] * (1 + i % 5) + f"file {i}".encode()
        if i % 3 == 1:
            text = text.replace(b"\n", b"\r\n")
        (folder / f"part{i:02}.txt").write_bytes(b"" if i == 7 else text)


def test_the_corpus_on_a_local_cluster_equals_velora_d(tmp_path):
    require_module("distributed", "python3-distributed")
    corpus, by_dask, by_tool = tmp_path / "corpus", tmp_path / "dask", tmp_path / "tool"
    make_corpus(corpus, 64)
    table = EXAMPLES / "greek-latin" / "greek-latin.vlt"
    result = run_python([SCRIPT, corpus, by_dask, "--table", table, "--workers", "4"], cwd=tmp_path,
                        timeout=240)
    assert result.returncode == 0, result.stderr.decode(errors="replace")
    run_tool(["-t", table, "-d", by_tool, *sorted(corpus.iterdir())])
    names = sorted(path.name for path in by_tool.iterdir())
    assert len(names) == 64
    assert sorted(path.name for path in by_dask.iterdir()) == names
    for name in names:
        assert (by_dask / name).read_bytes() == (by_tool / name).read_bytes(), name
