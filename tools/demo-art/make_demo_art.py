#!/usr/bin/env python3
"""Writes the demo game's meshes (data/meshes/*.x) and pictures (data/images/*) from the
descriptions in meshes.py and images.py, and the two captioned pictures with ImageMagick
and DejaVu. Run it after changing either file; its output is committed, so that building
the game needs neither Python nor ImageMagick. The same script always writes the same
meshes and procedural pictures."""
import pathlib
import subprocess
import sys

import images
import meshes

DATA = pathlib.Path(__file__).resolve().parents[2] / "data"
FONTS = pathlib.Path("/usr/share/fonts/truetype/dejavu")


def captioned(path, size, text, point_size, font, fill, stroke, glow):
    """A caption in gold on transparent ground, with a dark outline and a soft glow."""
    subprocess.run(
        ["convert", "-size", size, "xc:none", "-font", str(FONTS / font), "-pointsize", str(point_size),
         "-gravity", "center",
         "(", "+clone", "-fill", glow, "-annotate", "0", text, "-blur", "0x6", ")",
         "-composite",
         "-stroke", stroke, "-strokewidth", "4", "-fill", stroke, "-annotate", "0", text,
         "-stroke", "none", "-fill", fill, "-annotate", "0", text,
         "-define", "tga:image-origin=TopLeft", "-compress", "None", "-depth", "8", "-type", "TrueColorAlpha",
         "+set", "date:create", "+set", "date:modify", str(path)],
        check=True)


def main():
    (DATA / "meshes").mkdir(exist_ok=True)
    (DATA / "images").mkdir(exist_ok=True)
    for name, make in meshes.MESHES.items():
        (DATA / "meshes" / (name + ".x")).write_text(meshes.x_text(name.title().replace("_", ""), make()))
    for name, make in images.PICTURES.items():
        picture = make()
        (DATA / "images" / name).write_bytes(picture.png() if name.endswith(".png") else picture.tga())
    captioned(DATA / "images" / "title.tga", "512x128", "VASK DRIFT", 68, "DejaVuSerif-Bold.ttf",
              "#f4c85a", "#3a2208", "#ffb040")
    captioned(DATA / "images" / "logo_caption.tga", "512x64", "THE VASK DRIFT TEAM", 34, "DejaVuSans-Bold.ttf",
              "#e8f4ff", "#0a1830", "#60a8ff")
    captioned(DATA / "images" / "subtitle.tga", "512x64", "a ball, a paddle and the sands of time", 24,
              "DejaVuSerif-Italic.ttf", "#ffe6b0", "#2a1604", "#000000")
    return 0


if __name__ == "__main__":
    sys.exit(main())
