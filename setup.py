"""pip install --no-build-isolation . : the extension module is built by the project's CMake."""
import os
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = Path(__file__).resolve().parent


class CMakeExtension(Extension):
    def __init__(self, name):
        super().__init__(name, sources=[])


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = Path(os.environ.get("ORLENTA_PIP_BUILD", HERE / "build" / "pip"))
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "6")
        subprocess.run(["cmake", "-S", str(HERE), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                        "-DORLENTA_BUILD_TESTS=OFF", "-DORLENTA_BUILD_BENCH=OFF", "-DORLENTA_PYTHON=ON",
                        f"-DPython3_EXECUTABLE={sys.executable}"], check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "_orlenta", "--parallel", jobs], check=True)
        built = next((build / "python" / "orlenta").glob("_orlenta*.so"))
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(built, target)


setup(ext_modules=[CMakeExtension("orlenta._orlenta")], cmdclass={"build_ext": CMakeBuild},
      package_data={"orlenta": ["*.pyi", "py.typed"]})
