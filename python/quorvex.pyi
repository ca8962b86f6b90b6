# The types of the quorvex module (python/quorvex_module.cpp), for editors and type
# checkers. Settings are the keyword arguments named after quorvex-render's options.
from typing import Iterable, Optional, Tuple, TypedDict

import numpy as np
import numpy.typing as npt

__version__: str

class Rays(TypedDict):
    focal: npt.NDArray[np.float32]   # (3,)
    grid: npt.NDArray[np.float32]    # (n, n, 3)
    count: npt.NDArray[np.uint8]     # (n, n)
    hits: npt.NDArray[np.float32]    # (n, n, 2, 3), NaN where there is no hit
    faces: npt.NDArray[np.int8]      # (n, n, 2), 0 ... 5 for x-, x+, y-, y+, z-, z+; -1 without a hit
    chord: npt.NDArray[np.float32]   # (n, n), NaN without two hits

def render(size: Tuple[int, int] = (400, 300), *, focal_z: int = 0, focal_y: int = 0,
           focal_x: int = 0, focal_dist: int = 200, grid_res: int = 5, grid_size: int = 200,
           grid_dist: int = 200, cam_x: int = 0, cam_y: int = 0, cam_z: int = 0,
           rays: bool = True, chords: bool = True) -> npt.NDArray[np.uint8]: ...

def rays(*, focal_z: int = 0, focal_y: int = 0, focal_x: int = 0, focal_dist: int = 200,
         grid_res: int = 5, grid_size: int = 200, grid_dist: int = 200, cam_x: int = 0,
         cam_y: int = 0, cam_z: int = 0, rays: bool = True, chords: bool = True) -> Rays: ...

def voxel_paths(voxels: int, *, focal_z: int = 0, focal_y: int = 0, focal_x: int = 0,
                focal_dist: int = 200, grid_res: int = 5, grid_size: int = 200,
                grid_dist: int = 200, cam_x: int = 0, cam_y: int = 0, cam_z: int = 0,
                rays: bool = True, chords: bool = True) -> npt.NDArray[np.void]: ...

def system_matrix(voxels: int, max_bytes: int = 2**31, *, focal_z: int = 0, focal_y: int = 0,
                  focal_x: int = 0, focal_dist: int = 200, grid_res: int = 5,
                  grid_size: int = 200, grid_dist: int = 200, cam_x: int = 0, cam_y: int = 0,
                  cam_z: int = 0, rays: bool = True, chords: bool = True): ...  # scipy.sparse.csr_matrix

class Projector:
    voxels: int
    grid_res: int
    threads: int
    def __init__(self, voxels: int, threads: Optional[int] = None, *, focal_z: int = 0,
                 focal_y: int = 0, focal_x: int = 0, focal_dist: int = 200, grid_res: int = 5,
                 grid_size: int = 200, grid_dist: int = 200, cam_x: int = 0, cam_y: int = 0,
                 cam_z: int = 0, rays: bool = True, chords: bool = True) -> None: ...
    def forward(self, volume: npt.NDArray[np.float32]) -> npt.NDArray[np.float32]: ...
    def back(self, projection: npt.NDArray[np.float32]) -> npt.NDArray[np.float32]: ...
    @property
    def shape(self) -> Tuple[int, int]: ...
    def as_linear_operator(self): ...  # scipy.sparse.linalg.LinearOperator

def sinogram(angles: Iterable[int], slider: str = "focal_z", voxels: Optional[int] = None,
             volume: Optional[npt.NDArray[np.float32]] = None, threads: Optional[int] = None, *,
             focal_z: int = 0, focal_y: int = 0, focal_x: int = 0, focal_dist: int = 200,
             grid_res: int = 5, grid_size: int = 200, grid_dist: int = 200, cam_x: int = 0,
             cam_y: int = 0, cam_z: int = 0, rays: bool = True,
             chords: bool = True) -> npt.NDArray[np.float32]: ...
