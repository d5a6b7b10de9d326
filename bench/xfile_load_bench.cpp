// Load time of a 5,000-triangle .X mesh (a 50 x 50 grid with normals and texture
// coordinates) in text and in binary form: the parse alone, and the whole
// D3DXLoadMeshFromXInMemory that the mesh server calls, on the real device.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "formats/XFileWriter.h"
#include "platform/d3dx8/d3dx8.h"
#include "platform/d3dx8/xfile_parse.h"
#include "platform/d3dx8/xfile_samples.h"
#include "platform/windowed_device.h"

namespace {

// Both forms are built once, on the first call, and kept as statics, so the benchmarks get
// references and never time the generation. The text must be declared first, because the binary
// form is made by parsing it and writing the result again; both forms therefore hold the same
// mesh.
const std::vector<uint8_t>& MeshFile(formats::XForm form) {
  static const std::vector<uint8_t> text = xfile_samples::Bytes(xfile_samples::GridText(50, 50));
  static const std::vector<uint8_t> binary =
      formats::XFileBytes(*d3dx8::xfile::ParseWithStandardTemplates(text.data(), text.size()), formats::XForm::Binary);
  return form == formats::XForm::Text ? text : binary;
}

// Runs after the timing loop, when the iteration count is final. The total is iterations times
// file size, so 10 passes over a 300,000-byte file report 3,000,000 bytes, from which the library
// derives a throughput.
void SetCounters(benchmark::State& state, const std::vector<uint8_t>& file) {
  state.counters["file_bytes"] = static_cast<double>(file.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

void BM_Parse(benchmark::State& state, formats::XForm form) {
  const std::vector<uint8_t>& file = MeshFile(form);
  for (auto _ : state) {
    // Nothing else reads the result, so without this the optimiser could drop work that is meant
    // to be timed.
    benchmark::DoNotOptimize(d3dx8::xfile::ParseWithStandardTemplates(file.data(), file.size()));
  }
  SetCounters(state, file);
}

void BM_LoadMesh(benchmark::State& state, formats::XForm form) {
  // The last argument 0 keeps a driver already set in the environment. The variable has to be in
  // place before the device is asked for, since SDL reads it when its video starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  IDirect3DDevice8* device =
      windowed_device::KeptForTheProgram("xfile load bench", windowed_device::Depth::kD24S8).device;
  if (!device) {
    state.SkipWithError("no window or no Direct3D");
    return;
  }
  const std::vector<uint8_t>& file = MeshFile(form);
  for (auto _ : state) {
    ID3DXMesh* mesh = nullptr;
    if (FAILED(D3DXLoadMeshFromXInMemory(file.data(), static_cast<DWORD>(file.size()),
                                         D3DXMESH_MANAGED | D3DXMESH_RTPATCHES, device, nullptr, nullptr, nullptr,
                                         &mesh))) {
      // The return leaves the timing loop at once and skips the counters, so a failed load reports
      // no throughput.
      state.SkipWithError("the mesh did not load");
      return;
    }
    benchmark::DoNotOptimize(mesh->GetNumFaces());
    // Each pass loads a new mesh, so it is released inside the loop; the release is part of the
    // measured time.
    mesh->Release();
  }
  SetCounters(state, file);
}

BENCHMARK_CAPTURE(BM_Parse, text, formats::XForm::Text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Parse, binary, formats::XForm::Binary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadMesh, text, formats::XForm::Text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadMesh, binary, formats::XForm::Binary)->Unit(benchmark::kMillisecond);

}  // namespace
