/*
 * Checks that the particle system server files systems by name, hands them to scene layers and
 * takes them out again. Create stores a system under its name and adds it to the list of the layer
 * whose id it is given; Find and Destroy go by name, and names they do not know end up in the log.
 * The fixture holds two layers, so the tests can compare the server's name map, the layers' lists
 * and the log after each step.
 */
#include "Kernel/ZR_ParticleSystemServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveSession.h"
#include "Kernel/ZR_Log.h"
#include "Kernel/ZR_ParticleSystem.h"
#include "Kernel/ZR_SceneLayer.h"
#include "formats/ParticleWriter.h"

namespace {

constexpr std::uint32_t kSceneLayerTypeKey = 11;

// The layer entries are empty because only their ids count: Board is slot 0 and Effects slot 1,
// matching the positions of the two layers in the frame.
formats::ArchiveWriter EffectAndLayers() {
  formats::ArchiveWriter writer;
  writer.Group("Effects", 1);
  formats::ParticleEffectFields fire;
  fire.emitters.emplace_back();
  writer.Entry("SFX_Fire.pts", formats::ParticleEffectBytes(fire));
  writer.Group("Layers", kSceneLayerTypeKey);
  writer.Entry("Board", {});
  writer.Entry("Effects", {});
  return writer;
}

// The frame with its two scene layers, the server and a run log.
class ParticleSystemServerTest : public ::testing::Test {
 protected:
  ParticleSystemServerTest() {
    for (int i = 0; i < 2; ++i) layers_.push_back(std::make_unique<CZR_SceneLayer>(&session_.frame));
    // The frame gets plain pointers; layers_ keeps the ownership.
    for (const auto& layer : layers_) session_.frame.m_SceneLayers.push_back(layer.get());
    log_.Open();
  }

  ResourceID Id(const char* name) { return session_.names.IdByName(name); }
  CZR_ParticleSystem* Create(const char* name, const char* layer = "Effects") {
    // A null layer name becomes kNoResource, a system that belongs to no layer.
    return server_.Create(name, Id("SFX_Fire.pts"), layer ? Id(layer) : kNoResource);
  }
  CPtrArray<CZR_ParticleSystem>& Listed(std::size_t layer) { return layers_[layer]->ParticleSystems(); }
  std::vector<CZR_ParticleSystem*> ListOf(std::size_t layer) {
    return {Listed(layer).m_ppItems, Listed(layer).m_ppItems + Listed(layer).m_nCount};
  }
  std::multimap<std::string, CZR_ParticleSystem*> Instances() const { return server_.Instances(); }
  std::string LogText() const {
    std::ifstream file(log_.Path());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  // Declared first because server_ and log_ are built from its frame and scratch path; being
  // destroyed in reverse order, they also go before it.
  ArchiveSession session_{EffectAndLayers()};
  std::vector<std::unique_ptr<CZR_SceneLayer>> layers_;
  CZR_ParticleSystemServer server_{&session_.frame};
  CZR_Log log_{(session_.scratch.path() / "Exception.log").string()};
};

TEST_F(ParticleSystemServerTest, ASystemIsFiledByNameAndHandedToItsLayer) {
  CZR_ParticleSystem* unnamed = Create("");
  // An empty and a null name are both filed as "Particle System", hence the count of 2 below, and
  // Find returns the first of them.
  CZR_ParticleSystem* null = Create(nullptr, "Board");
  CZR_ParticleSystem* layerless = Create("Loose", nullptr);
  // Slot 7 with only two layers: the system is made and found by name but appears in neither list.
  CZR_ParticleSystem* pastTheLayers = server_.Create("Past", Id("SFX_Fire.pts"), MakeResourceID(1, 7));
  EXPECT_EQ(unnamed->m_effectId, Id("SFX_Fire.pts"));
  EXPECT_EQ(unnamed->Emitters().size(), 1u);
  EXPECT_EQ(unnamed->m_sceneLayerId, Id("Effects"));
  EXPECT_EQ(layerless->m_sceneLayerId, kNoResource);
  EXPECT_EQ(ListOf(1), std::vector<CZR_ParticleSystem*>{unnamed});
  EXPECT_EQ(ListOf(0), std::vector<CZR_ParticleSystem*>{null});
  EXPECT_EQ(server_.Find("Particle System"), unnamed);
  EXPECT_EQ(server_.Find("Loose"), layerless);
  EXPECT_EQ(server_.Find("Past"), pastTheLayers);
  EXPECT_EQ(Instances().count("Particle System"), 2u);

  CZR_ParticleSystem* byName = server_.CreateByName("SFX_Fire.pts", kNoResource);
  EXPECT_EQ(byName->m_effectId, Id("SFX_Fire.pts"));
  EXPECT_EQ(server_.Find("SFX_Fire.pts"), byName);
  // An effect that does not exist still gives a system, one without emitters, rather than null.
  EXPECT_TRUE(server_.CreateByName("SFX_Absent.pts", kNoResource)->Emitters().empty());
}

TEST_F(ParticleSystemServerTest, TwoInstancesOfOneNameStayAndTheOlderIsFound) {
  CZR_ParticleSystem* older = Create("Trail");
  Create("Smoke");
  CZR_ParticleSystem* newer = Create("Trail");
  EXPECT_NE(older, newer);
  EXPECT_EQ(server_.Find("Trail"), older);
  EXPECT_EQ(Instances().count("Trail"), 2u);
  EXPECT_EQ(Listed(1).m_nCount, 3);
}

TEST_F(ParticleSystemServerTest, AnUnknownNameIsLogged) {
  EXPECT_EQ(server_.Find("Nope"), nullptr);
  server_.Destroy("Gone");
  const std::string log = LogText();
  // Searching for both messages as one string also pins their order and that nothing is written
  // between them.
  EXPECT_NE(log.find("\nParticle System 'Nope' Not found\nParticle System 'Gone' Not found"), std::string::npos)
      << log;
}

TEST_F(ParticleSystemServerTest, DeletedInstancesKeepTheirNames) {
  Create("Trail");
  Create("Trail");
  Create("Smoke", nullptr);
  // The systems are deleted but their names stay, each mapped to null. Such a name counts as
  // known, so Find returns null without logging.
  server_.DeleteInstances();
  // The level switch empties the layers' lists itself.
  for (const auto& layer : layers_) layer->Clear();
  const std::string before = LogText();
  EXPECT_EQ(server_.Find("Trail"), nullptr);
  EXPECT_EQ(LogText(), before);
  ASSERT_EQ(Instances().size(), 3u);
  for (const auto& [name, system] : Instances()) EXPECT_EQ(system, nullptr) << name;

  // Destroying a name whose systems are gone forgets the name.
  server_.Destroy("Trail");
  EXPECT_EQ(Instances().count("Trail"), 0u);
  EXPECT_EQ(LogText(), before);
  server_.Clear();
  EXPECT_TRUE(Instances().empty());
}

TEST_F(ParticleSystemServerTest, DestroyTakesEverySystemOfTheNameOutOfItsLayer) {
  // The layer lists A, B, C in this order. Removing A moves C into its place, which leaves C, B
  // instead of B, C.
  Create("A");
  CZR_ParticleSystem* b = Create("B");
  CZR_ParticleSystem* c = Create("C");
  server_.Destroy("A");
  // The last system takes the place of the one removed.
  EXPECT_EQ(ListOf(1), (std::vector<CZR_ParticleSystem*>{c, b}));
  EXPECT_EQ(Instances().count("A"), 0u);

  // The same name in two layers: Destroy has to look up the layer of each system, not just that of
  // the first.
  Create("Shared");
  CZR_ParticleSystem* shared2 = Create("Shared", "Board");
  EXPECT_EQ(ListOf(0), std::vector<CZR_ParticleSystem*>{shared2});
  // Every instance of the name goes, from its own layer: none is left behind undeleted.
  server_.Destroy("Shared");
  EXPECT_EQ(ListOf(1), (std::vector<CZR_ParticleSystem*>{c, b}));
  EXPECT_TRUE(ListOf(0).empty());
  EXPECT_EQ(Instances().count("Shared"), 0u);
  EXPECT_EQ(server_.Find("B"), b);
}

}  // namespace
