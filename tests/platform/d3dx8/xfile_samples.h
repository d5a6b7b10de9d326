// .X text the mesh tests and benchmarks load: a cube away from the origin, a square with a
// choice of vertex fields, a grid of any size and a two-bone skinned strip with animation;
// and binary .X laid out token by token, as other tools write it.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace xfile_samples {

inline const char kHeader[] = "xof 0302txt 0032\n";

inline std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A 2 x 2 x 2 box spanning x 1..3, y 0..2, z -1..1, inside a frame, with a normal per side
// (so its 8 corners become 24 vertices), texture coordinates and one material.
inline std::string CubeText() {
  return std::string(kHeader) + R"(
Material Chalk { 1.0;1.0;1.0;1.0;; 8.0; 0.5;0.5;0.5;; 0.0;0.0;0.0;; TextureFilename { "chalk.bmp"; } }
Frame Holder {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  Mesh Cube {
    8;
    1;0;-1;, 3;0;-1;, 3;2;-1;, 1;2;-1;, 1;0;1;, 3;0;1;, 3;2;1;, 1;2;1;;
    6;
    4;0,3,2,1;, 4;4,5,6,7;, 4;0,1,5,4;, 4;3,7,6,2;, 4;0,4,7,3;, 4;1,2,6,5;;
    MeshNormals {
      6; 0;0;-1;, 0;0;1;, 0;-1;0;, 0;1;0;, -1;0;0;, 1;0;0;;
      6; 4;0,0,0,0;, 4;1,1,1,1;, 4;2,2,2,2;, 4;3,3,3,3;, 4;4,4,4,4;, 4;5,5,5,5;;
    }
    MeshTextureCoords { 8; 0;0;, 1;0;, 1;1;, 0;1;, 0;0;, 1;0;, 1;1;, 0;1;; }
    MeshMaterialList { 1; 1; 0;; { Chalk } }
  }
}
)";
}

// A unit square in the plane z = 0 with the vertex fields asked for.
inline std::string SquareText(bool normals, bool textureCoords, bool colours) {
  std::string text = std::string(kHeader) + "Mesh Square {\n 4; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;;\n 1; 4;0,1,2,3;;\n";
  if (normals) text += " MeshNormals { 1; 0;0;1;; 1; 4;0,0,0,0;; }\n";
  if (textureCoords) text += " MeshTextureCoords { 4; 0;0;, 1;0;, 1;1;, 0;1;; }\n";
  if (colours) text += " MeshVertexColors { 2; 0;1;0;0;1;;, 2;0;0;1;1;;; }\n";
  return text + "}\n";
}

// A grid of columns x rows squares (two triangles each) in the plane z = 0, with normals and
// texture coordinates per vertex.
inline std::string GridText(int columns, int rows) {
  std::string text = std::string(kHeader) + "Mesh Grid {\n";
  const int vertices = (columns + 1) * (rows + 1);
  std::string positions, normals, uvs;
  for (int y = 0; y <= rows; ++y) {
    for (int x = 0; x <= columns; ++x) {
      const bool last = x == columns && y == rows;
      const std::string end = last ? ";;\n" : ";,\n";
      positions += std::to_string(x) + ".5;" + std::to_string(y) + ".25;0.0" + end;
      normals += "0.0;0.0;1.0" + end;
      uvs += std::to_string(x) + ".0;" + std::to_string(y) + ".0" + end;
    }
  }
  std::string faces;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      const int a = y * (columns + 1) + x, b = a + 1, c = a + columns + 2, d = a + columns + 1;
      const bool last = x == columns - 1 && y == rows - 1;
      faces += "3;" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + ";,";
      faces += "3;" + std::to_string(a) + "," + std::to_string(c) + "," + std::to_string(d) + (last ? ";;\n" : ";,\n");
    }
  }
  const std::string count = std::to_string(vertices) + ";\n";
  text += count + positions + std::to_string(2 * columns * rows) + ";\n" + faces;
  text += "MeshNormals {\n" + count + normals + std::to_string(2 * columns * rows) + ";\n" + faces + "}\n";
  text += "MeshTextureCoords {\n" + count + uvs + "}\n";
  return text + "}\n";
}

// The skinned strip: six vertices in rows at y = 0, 2 and 4; the bottom row follows Lower,
// the top row Upper (whose frame stands at y = 2 under Lower), the middle row both by
// half. Upper is animated by rotation keys (w, x, y, z) at 0, 100 and 200, a quarter
// turn about x at 100, and position keys; Lower by matrix keys. `upperBone` names the
// second bone's frame.
inline std::string SkinnedText(const std::string& upperBone = "Upper") {
  return std::string(kHeader) + R"(
Frame Body {
  Mesh Strip {
    6; 0;0;0;, 1;0;0;, 0;2;0;, 1;2;0;, 0;4;0;, 1;4;0;;
    4; 3;0,1,3;, 3;0,3,2;, 3;2,3,5;, 3;2,5,4;;
    MeshMaterialList { 1; 1; 0;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } }
    XSkinMeshHeader { 2; 4; 2; }
    SkinWeights { "Lower"; 4; 0,1,2,3; 1.0,1.0,0.5,0.5;
      1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
    SkinWeights { ")" + upperBone + R"("; 4; 2,3,4,5; 0.5,0.5,1.0,1.0;
      1,0,0,0, 0,1,0,0, 0,0,1,0, 0,-2,0,1;; }
  }
}
Frame Lower {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
  Frame Upper {
    FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,2,0,1;; }
  }
}
AnimationSet Bend {
  Animation UpperKeys {
    { Upper }
    AnimationKey { 0; 3; 0;4;1,0,0,0;;, 100;4;0.70710678,0.70710678,0,0;;, 200;4;0,0,0,1;;; }
    AnimationKey { 2; 3; 0;3;0,2,0;;, 100;3;1,2,0;;, 200;3;0,2,0;;; }
  }
  Animation LowerKeys {
    { Lower }
    AnimationKey { 4; 2;
      0;16;1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;;,
      100;16;1,0,0,0, 0,1,0,0, 0,0,1,0, 3,0,0,1;;; }
  }
}
)";
}

// Binary .X built from the format's token codes, independently of our writer: each token a
// 16-bit code, then its payload.
class BinaryTokens {
 public:
  static constexpr uint16_t kName = 1, kString = 2, kIntegerList = 6, kFloatList = 7, kOBrace = 10, kCBrace = 11,
                            kComma = 19, kSemicolon = 20;

  BinaryTokens() : bytes_{'x', 'o', 'f', ' ', '0', '3', '0', '2', 'b', 'i', 'n', ' ', '0', '0', '3', '2'} {}

  BinaryTokens& Token(uint16_t code) { return U16(code); }
  BinaryTokens& Name(const std::string& name) { return U16(kName).U32(static_cast<uint32_t>(name.size())).Text(name); }
  // A string's terminator is the ";" or "," code as a 32-bit value.
  BinaryTokens& String(const std::string& text, uint32_t terminator = kSemicolon) {
    return U16(kString).U32(static_cast<uint32_t>(text.size())).Text(text).U32(terminator);
  }
  BinaryTokens& Integers(std::initializer_list<uint32_t> values) {
    U16(kIntegerList).U32(static_cast<uint32_t>(values.size()));
    for (uint32_t value : values) U32(value);
    return *this;
  }
  BinaryTokens& Floats(std::initializer_list<float> values) {
    U16(kFloatList).U32(static_cast<uint32_t>(values.size()));
    for (float value : values) {
      uint32_t bits;
      std::memcpy(&bits, &value, sizeof bits);
      U32(bits);
    }
    return *this;
  }
  // Opens a data object: its template, its name when it has one, and "{".
  BinaryTokens& Open(const std::string& type, const std::string& name = {}) {
    Name(type);
    if (!name.empty()) Name(name);
    return U16(kOBrace);
  }
  BinaryTokens& Close() { return U16(kCBrace); }

  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  BinaryTokens& U16(uint16_t value) {
    bytes_.push_back(static_cast<uint8_t>(value));
    bytes_.push_back(static_cast<uint8_t>(value >> 8));
    return *this;
  }
  BinaryTokens& U32(uint32_t value) { return U16(static_cast<uint16_t>(value)).U16(static_cast<uint16_t>(value >> 16)); }
  BinaryTokens& Text(const std::string& text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }

  std::vector<uint8_t> bytes_;
};

// A triangle whose one material names a texture, in binary.
inline std::vector<uint8_t> TexturedTriangleBinary() {
  BinaryTokens x;
  x.Open("Mesh", "Tri").Integers({3}).Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}).Integers({1, 3, 0, 1, 2});
  x.Open("MeshMaterialList").Integers({1, 1, 0});
  x.Open("Material").Floats({1, 1, 1, 1, 8, 0, 0, 0, 0, 0, 0});
  x.Open("TextureFilename").String("chalk.bmp").Close();
  x.Close().Close().Close();
  return x.bytes();
}

// The same triangle skinned to two bones named by strings, the first ended by ",", in binary.
inline std::vector<uint8_t> SkinnedTriangleBinary() {
  BinaryTokens x;
  x.Open("Mesh", "Tri").Integers({3}).Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}).Integers({1, 3, 0, 1, 2});
  x.Open("XSkinMeshHeader").Integers({2, 2, 2}).Close();
  x.Open("SkinWeights").String("Root", BinaryTokens::kComma).Integers({2, 0, 1});
  x.Floats({1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}).Close();
  x.Open("SkinWeights").String("Tip").Integers({1, 2});
  x.Floats({1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1}).Close();
  x.Close();
  return x.bytes();
}

}  // namespace xfile_samples
