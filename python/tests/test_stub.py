"""The stub beside the module (quorvex/__init__.pyi, written at build time) held to
quorvex-render's settings and to the module: every signature lists exactly the settings keywords the module
reads, typed, with the defaults the module uses when they are left out."""
import ast
import os
import re
import subprocess

import numpy as np
import pytest

import quorvex

STUB = os.path.join(os.path.dirname(os.path.abspath(quorvex.__file__)), "__init__.pyi")

# quorvex-render's setting options that are no keyword of the module: the picture's look
# (labels, theme, scale, the grid of rays) is the window's default in every array, and
# render() takes its size as an argument of its own.
NOT_KEYWORDS = {"labels", "theme", "show-grid", "scale", "size"}

# The defaults of a slider's --help line: "--grid-res N  rays ..., 1..64 (default 5)".
SLIDER_LINE = re.compile(r"^  --([a-z-]+) \S+ +.*, (-?\d+)\.\.(-?\d+) \(default (-?\d+)\)$")
FLAG_LINE = re.compile(r"^  --no-([a-z-]+) +\S")


def cli_settings():
    """The setting options of quorvex-render's --help as keywords: {name: (type, default)},
    with each slider's range in RANGES."""
    text = subprocess.run([os.environ["QUORVEX_RENDER"], "--help"], check=True,
                          stdout=subprocess.PIPE, text=True).stdout
    scene = next(part for part in text.split("\n\n") if part.startswith("Scene"))
    settings, ranges = {}, {}
    for line in scene.splitlines()[1:]:
        option = line.split()[0][2:]
        if option in NOT_KEYWORDS:
            continue
        slider, flag = SLIDER_LINE.match(line), FLAG_LINE.match(line)
        assert slider or flag, f"a setting of quorvex-render the module does not know: {line!r}"
        if slider:
            name = slider.group(1).replace("-", "_")
            settings[name] = ("int", int(slider.group(4)))
            ranges[name] = (int(slider.group(2)), int(slider.group(3)))
        else:
            settings[flag.group(1).replace("-", "_")] = ("bool", True)
    return settings, ranges


SETTINGS, RANGES = cli_settings()


def stub_signatures():
    """The stub's functions and methods that take settings: {"Projector.__init__": {name:
    (type, default)}} from their keyword-only parameters."""
    with open(STUB) as f:
        tree = ast.parse(f.read(), STUB)
    functions = [(node.name, node) for node in tree.body if isinstance(node, ast.FunctionDef)]
    for node in tree.body:
        if isinstance(node, ast.ClassDef):
            functions += [(f"{node.name}.{item.name}", item) for item in node.body
                          if isinstance(item, ast.FunctionDef)]
    signatures = {}
    for name, function in functions:
        args = function.args
        # The overloads over a VolumeGeometry take the scanner's keywords, not the settings.
        if any(a.annotation is not None and ast.unparse(a.annotation) == "VolumeGeometry"
               for a in args.args):
            continue
        # The overload over frames= is the settings' again, with each frame's in a dict.
        if any(a.arg == "frames" for a in args.kwonlyargs):
            continue
        if args.kwonlyargs:
            assert all(d is not None for d in args.kw_defaults), f"{name}: a setting without a default"
            signatures[name] = {a.arg: (ast.unparse(a.annotation), ast.literal_eval(d))
                                for a, d in zip(args.kwonlyargs, args.kw_defaults)}
    return signatures


VOLUME = np.random.default_rng(7).random((4, 4, 4), dtype=np.float32)


def sinogram(**settings):
    # The turned slider's own keyword is refused, so the keywords go in twice, each time
    # without the slider turned.
    return [quorvex.sinogram([0, 90], slider=s, **{k: v for k, v in settings.items() if k != s})
            for s in ("focal_z", "cam_x")]


def sinogram_operator(**settings):
    return [quorvex.sinogram_operator([0, 90], slider=s, voxels=4, threads=1,
                                      **{k: v for k, v in settings.items() if k != s}).forward(VOLUME)
            for s in ("focal_z", "focal_x")]


def system_matrix(**settings):
    pytest.importorskip("scipy.sparse")
    a = quorvex.system_matrix(4, **settings)
    return [a.data, a.indices, a.indptr]


# Each signature of the stub that takes settings, and a call of the module with settings
# whose results are the arrays the settings choose.
CALLS = {
    "render": lambda **s: quorvex.render((160, 120), **s),
    "rays": lambda **s: quorvex.rays(**s),
    "voxel_paths": lambda **s: quorvex.voxel_paths(4, **s),
    "system_matrix": system_matrix,
    "Projector.__init__": lambda **s: quorvex.Projector(4, threads=1, **s).forward(VOLUME),
    "sinogram": sinogram,
    "frame_rays": lambda **s: list(quorvex.frame_rays(**s)),
    "sinogram_operator": sinogram_operator,
}


def arrays(result):
    """A call's result as a flat list of arrays."""
    if isinstance(result, dict):
        return [np.asarray(result[k]) for k in sorted(result)]
    if isinstance(result, list):
        return [np.asarray(a) for a in result]
    return [np.asarray(result)]


def same_bits(a, b):
    a, b = arrays(a), arrays(b)
    return len(a) == len(b) and all(x.dtype == y.dtype and x.shape == y.shape and
                                    x.tobytes() == y.tobytes() for x, y in zip(a, b))


def test_the_stub_has_a_signature_for_each_call_that_takes_settings():
    assert set(stub_signatures()) == set(CALLS)


@pytest.mark.parametrize("name", sorted(CALLS))
def test_each_signature_lists_quorvex_renders_settings(name):
    assert stub_signatures()[name] == SETTINGS


@pytest.mark.parametrize("name", sorted(CALLS))
def test_the_stubs_defaults_are_what_the_module_draws_without_them(name):
    defaults = {k: default for k, (_, default) in stub_signatures()[name].items()}
    assert same_bits(CALLS[name](**defaults), CALLS[name]())


@pytest.mark.parametrize("name", sorted(CALLS))
@pytest.mark.parametrize("keyword", sorted(NOT_KEYWORDS - {"size"}))
def test_the_module_takes_no_other_setting(name, keyword):
    with pytest.raises(TypeError, match=f"'{keyword}'"):
        CALLS[name](**{keyword: 1})


@pytest.mark.parametrize("keyword", sorted(SETTINGS))
def test_each_setting_changes_the_picture(keyword):
    # The default's picture is the one without the keyword and another value's is not,
    # so the keyword is read and its default is the one the module uses.
    kind, default = SETTINGS[keyword]
    if kind == "bool":
        other = not default
    else:
        lo, hi = RANGES[keyword]
        other = lo + (hi - lo) // 4 if lo + (hi - lo) // 4 != default else hi
    start = quorvex.render((160, 120))
    assert same_bits(quorvex.render((160, 120), **{keyword: default}), start)
    assert not same_bits(quorvex.render((160, 120), **{keyword: other}), start)


def test_help_lists_the_same_settings():
    listed = dict(re.findall(r"^    (\w+): .*\(default (\S+)\)$", quorvex.__doc__, re.M))
    assert listed == {k: str(default) for k, (_, default) in SETTINGS.items()}


def test_the_geometry_overloads_list_the_scanners_keywords():
    with open(STUB) as f:
        tree = ast.parse(f.read(), STUB)
    nodes = list(tree.body) + [item for node in tree.body if isinstance(node, ast.ClassDef)
                               for item in node.body]
    overloads = [n for n in nodes if isinstance(n, ast.FunctionDef) and
                 any(a.annotation is not None and ast.unparse(a.annotation) == "VolumeGeometry"
                     for a in n.args.args)]
    assert sorted(n.name for n in overloads) == ["__init__", "system_matrix", "voxel_paths"]
    keywords = {"views", "directions", "detector", "sources", "targets", "line"}
    for n in overloads:
        assert {a.arg for a in n.args.kwonlyargs} == keywords, n.name
    # Each of them is one the module takes.
    g = quorvex.VolumeGeometry(2)
    views = quorvex.circular([0], 300, 100, (1, 1), 1)
    rays = {"sources": [[-300, 0, 0]], "targets": [[300, 0, 0]]}
    for form in ({"views": views, "detector": (1, 1)}, {"directions": views, "detector": (1, 1)}, rays):
        assert len(quorvex.voxel_paths(g, line=False, **form)) == 2
