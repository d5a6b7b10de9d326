/*
 * Checks how orders are fetched through the server and how a single order is edited, saved and
 * loaded. OrderArchive supplies one readable order and three damaged ones, and the two server
 * tests build separate sessions from it. The editing test needs no server: it takes points from
 * the array to the list, through a temporary file and into a second order.
 */
#include "Kernel/ZR_Order.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "ArchiveSession.h"
#include "FatalMessage.h"
#include "Kernel/ZR_OrderServer.h"
#include "formats/PathWriter.h"

namespace {

// Group Ord makes the four slots that SlotCount reports; Path.pth sits in a group of another type
// so that its id can be refused.
formats::ArchiveWriter OrderArchive() {
  std::vector<std::uint8_t> badMagic = formats::OrderBytes({1, 2});
  badMagic[3] = 'X';
  formats::ArchiveWriter writer;
  writer.Group("Orders", kOrderTypeKey, "Ord");
  writer.Loose("Ord_Loose.ord", formats::OrderBytes({1, 2, 3, 4}));
  writer.Entry("Ord_Lying.ord", formats::OrderBytes({1, 2}, 2));
  writer.Entry("Ord_Magic.ord", badMagic);
  writer.Entry("Ord_Empty.ord", {});
  writer.Group("Paths", 16);
  writer.Entry("Path.pth", formats::OrderBytes({}));
  return writer;
}

TEST(OrderServer, KeepsOneOrderPerSlotAndReadsItsPointsOnEveryRequest) {
  ArchiveSession session(OrderArchive());
  CZR_OrderServer* server = session.resources->OrderServer();
  ASSERT_EQ(server->SlotCount(), 4u);
  const ResourceID id = session.names.IdByName("Ord_Loose.ord");
  CZR_Order* order = server->GetOrder(id);
  ASSERT_NE(order, nullptr);
  ASSERT_EQ(order->Count(), 2);
  EXPECT_EQ(order->m_points[1].x, 3.0f);
  EXPECT_EQ(order->m_selection, -1);

  // Same length, other numbers: the pointer must stay the one handed out before while the second
  // point becomes (7, 6), which shows that GetOrder reads the file again into the kept object.
  const std::vector<std::uint8_t> changed = formats::OrderBytes({9, 8, 7, 6});
  std::ofstream(session.scratch.path() / "SRC_Resource" / "Ord" / "Ord_Loose.ord", std::ios::binary)
      .write(reinterpret_cast<const char*>(changed.data()), static_cast<std::streamsize>(changed.size()));
  EXPECT_EQ(server->GetOrder(id), order);
  ASSERT_EQ(order->Count(), 2);
  EXPECT_EQ(order->m_points[1].y, 6.0f);

  EXPECT_EQ(server->GetOrder(kNoResource), nullptr);
  EXPECT_EQ(server->GetOrder(session.names.IdByName("Path.pth")), nullptr) << "another type";
  server->ReleaseOrders();
}

TEST(OrderServer, DamagedResourcesAreFatal) {
  ArchiveSession session(OrderArchive());
  CZR_OrderServer* server = session.resources->OrderServer();
  EXPECT_EQ(FatalMessage([&] { server->GetOrder(session.names.IdByName("Ord_Lying.ord")); }), "Ошибка чтения файла")
      << "a count larger than the points stored";
  EXPECT_EQ(FatalMessage([&] { server->GetOrder(session.names.IdByName("Ord_Magic.ord")); }), "Ошибка чтения файла");
  const ResourceID empty = session.names.IdByName("Ord_Empty.ord");
  EXPECT_EQ(FatalMessage([&] { server->GetOrder(empty); }), "File Size is Zero OrderID=" + std::to_string(empty) + "\n");
}

TEST(OrderEditing, ListArrayRoundTripSaveAndPick) {
  CZR_Order order;
  order.m_points = {{10, 20}, {30, 40}};
  order.ArrayToList();
  ASSERT_NE(order.m_pList, nullptr);
  EXPECT_EQ(order.m_pList->next->point.x, 30.0f);
  EXPECT_EQ(order.PickPoint({31, 41}, 1, 1, 2), order.m_pList->next);
  EXPECT_EQ(order.PickPoint({50, 50}, 1, 1, 2), nullptr);
  // Changed in the list while the array still holds 10, so the 11 loaded later tells which of the
  // two Save wrote.
  order.m_pList->point.x = 11;
  std::FILE* file = std::tmpfile();
  ASSERT_TRUE(order.Save(file));
  // Six bytes come before two points of two floats each, 22 in total, the size Load is given
  // below.
  EXPECT_EQ(std::ftell(file), 6 + 2 * 8);
  std::rewind(file);
  CZR_Order loaded;
  ASSERT_TRUE(loaded.Load(file, 22));
  std::fclose(file);
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(loaded.m_points[0].x, 11.0f) << "saved from the edit list";
  order.FreeList();
  EXPECT_EQ(order.m_pList, nullptr);
}

}  // namespace
