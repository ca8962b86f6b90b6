"""A Projector's products on a Dask cluster: the views split into blocks, each block's
product worked out by a worker, and the results put together in a fixed order.

    from dask.distributed import Client
    import quorvex, quorvex.dask
    client = Client("tcp://scheduler:8786")      # or Client() for a LocalCluster
    p = quorvex.Projector(geometry, views=views, detector=(rows, cols))
    sino = quorvex.dask.forward(p, volume, client)      # equal to p.forward(volume)
    vol = quorvex.dask.back(p, sino, client)            # within float32 rounding of p.back

Each worker needs the python3-quorvex package (the same version) and receives the pickled
projector of its block of views (a few numbers per view) and the volume, sent once to all
of them. forward's blocks are concatenated, so its bits are those of one process. back's
partial volumes are added in double in a fixed tree (block 0 + block 1, block 2 + block 3,
then those sums in the same way), and rounded once to float32: the same number of blocks
gives the same bits run after run. Against one process's back each voxel differs by at
most 2**-24 times the sum of the partials' magnitudes plus 2**-23 times its own
magnitude: every partial was rounded once to float32, and so is their sum. Dask is the
engine: this module only splits and joins.
"""
import numpy as np

from . import _quorvex


def _blocks(projector, blocks, client):
    """The (start, stop) ranges of views: blocks of them, two per worker by default."""
    views = projector.views
    if blocks is None:
        blocks = 2 * max(1, len(client.scheduler_info().get("workers", {})))
    if not isinstance(blocks, int) or isinstance(blocks, bool) or blocks < 1:
        raise ValueError(f"blocks must be a positive integer (got {blocks!r})")
    blocks = min(blocks, views)
    return [(views * k // blocks, views * (k + 1) // blocks) for k in range(blocks)]


def _forward_block(projector, start, stop, volume):
    return projector.view_block(start, stop).forward(volume)


def _back_block(projector, start, stop, part):
    return projector.view_block(start, stop).back(part).astype(np.float64)


def _add(a, b):
    return a + b


def _projector(projector):
    if not isinstance(projector, _quorvex.Projector):
        raise TypeError(f"projector must be a quorvex.Projector (got {type(projector).__name__})")
    return projector


def _checked(array, name, shape):
    if not isinstance(array, np.ndarray) or array.dtype != np.float32 or array.shape != tuple(shape):
        got = f"shape {array.shape}, dtype {array.dtype}" if isinstance(array, np.ndarray) else type(array).__name__
        raise ValueError(f"{name} must be a numpy float32 array of shape {tuple(shape)} (got {got})")
    return np.ascontiguousarray(array)


def forward(projector, volume, client, blocks=None):
    """projector.forward(volume), the views shared out among client's workers in blocks
    (two per worker unless blocks says how many): the same array, bit for bit."""
    volume = _checked(volume, "volume", _projector(projector).volume_shape)
    ranges = _blocks(projector, blocks, client)
    # hash=False: an equal volume scattered before may be being released under its key.
    sent = client.scatter(volume, broadcast=True, hash=False)
    futures = [client.submit(_forward_block, projector, a, b, sent, pure=False) for a, b in ranges]
    parts = client.gather(futures)
    return np.concatenate(parts, axis=0).reshape(projector.projection_shape)


def back(projector, projection, client, blocks=None):
    """projector.back(projection), the views shared out among client's workers in blocks
    and their partial volumes added in a fixed tree: within float32 rounding of one
    process's back (see the module's help), the same bits for the same blocks."""
    projection = _checked(projection, "projection", _projector(projector).projection_shape)
    ranges = _blocks(projector, blocks, client)
    # A frame's projection (n, n) is its one view; the others hold the views first.
    views = projection.reshape((projector.views,) + projector.view_block(0, 1).projection_shape[1:]) \
        if projector.views > 1 else projection[None]
    level = [client.submit(_back_block, projector, a, b,
                           views[a:b].reshape(projector.view_block(a, b).projection_shape), pure=False)
             for a, b in ranges]
    while len(level) > 1:
        pairs = [client.submit(_add, level[k], level[k + 1], pure=False) for k in range(0, len(level) - 1, 2)]
        if len(level) % 2:
            pairs.append(level[-1])
        level = pairs
    return client.gather(level[0]).astype(np.float32)
