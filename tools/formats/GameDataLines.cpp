/*
 * Turns one split manifest line into a GameDataRecord in two phases. Parsing checks the words and
 * does the work that needs no IDs; the returned closure looks names up through NameToId where it
 * needs them and yields the bytes, so it should run only after the whole manifest has been read.
 * Glyph sheets and action parameter counts pass between lines through GameDataState. The font and
 * trigger closures hold a reference to it, so the state must outlive their records.
 */
#include "GameDataLines.h"

#include <memory>
#include <stdexcept>

#include "ManifestWords.h"
#include "PathWriter.h"
#include "TextureWriter.h"
#include "TriggerWriter.h"
#include "WeaponWriter.h"

namespace formats {
namespace {

constexpr uint32_t kFontKey = 3, kTextureKey = 22, kPathKey = 16, kOrderKey = 17, kWeaponKey = 10;
constexpr uint32_t kTemplateKey = 7, kActionNameKey = 28, kVariableKey = 13, kTriggerKey = 27;

using Words = std::vector<std::string>;

// The reason is built before the test runs, even when the condition holds, so its expression must
// not read anything the condition is there to guard.
void Require(bool condition, const std::string& reason) {
  if (!condition) throw std::invalid_argument(reason);
}

bool Flag(const std::string& word) {
  Require(word == "0" || word == "1", "a flag is 0 or 1, not " + word);
  return word == "1";
}

// Keeps empty parts: 2/speed gives two parts, 2//export three with an empty middle, and an empty
// word one empty part.
std::vector<std::string> Split(const std::string& word, char separator) {
  std::vector<std::string> parts(1);
  for (char c : word) {
    if (c == separator) {
      parts.emplace_back();
    } else {
      parts.back().push_back(c);
    }
  }
  return parts;
}

// glyphsheet NAME TTF PIXELS [WIDTH HEIGHT]
GameDataRecord GlyphSheetLine(const Words& item, const std::function<std::vector<uint8_t>(const std::string&)>& file,
                              GameDataState& state) {
  Require(item.size() == 4 || item.size() == 6, "expected glyphsheet NAME TTF PIXELS [WIDTH HEIGHT]");
  const int width = item.size() == 6 ? ParseNumber<uint16_t>(item[4]) : 0;
  const int height = item.size() == 6 ? ParseNumber<uint16_t>(item[5]) : 0;
  const GlyphSheet sheet = RasteriseGlyphSheet(file(item[2]), ParseFloat(item[3]), width, height);
  // Recorded while parsing but looked up only when a font's bytes are made, so a font line may
  // stand before or after its sheet. A second sheet of the same name replaces the first here.
  state.sheets[item[1]] = {sheet.lineHeight, sheet.glyphs};
  // Shared so that copying the record's closure copies a pointer and not the image; each call
  // returns a fresh copy of the bytes.
  auto image = std::make_shared<std::vector<uint8_t>>(TgaBytes(sheet.width, sheet.height, 32, sheet.pixels));
  return {0, [image](const NameToId&) { return *image; }};
}

// font NAME TEXTURE SHEET
GameDataRecord FontLine(const Words& item, GameDataState& state) {
  Require(item.size() == 4, "expected font NAME TEXTURE SHEET");
  return {kFontKey, [&state, texture = item[2], sheet = item[3]](const NameToId& id) {
            const auto found = state.sheets.find(sheet);
            Require(found != state.sheets.end(), "no glyphsheet line named " + sheet);
            return FontBytes(id(texture, kTextureKey), found->second.lineHeight, found->second.glyphs);
          }};
}

// path NAME PLANE USE_ORIGIN OX OY OZ, then X Y SPEED for each node
GameDataRecord PathLine(const Words& item) {
  // Seven words come before the nodes, so two nodes need 7 + 2 * 3 = 13 words and a third makes
  // 16. The size test comes first because the unsigned subtraction would wrap on a shorter line.
  Require(item.size() >= 13 && (item.size() - 7) % 3 == 0,
          "expected path NAME PLANE USE_ORIGIN OX OY OZ and two or more nodes of X Y SPEED");
  PathFields fields;
  fields.plane = ParseNumber<uint32_t>(item[2]);
  Require(fields.plane == 1 || fields.plane == 2 || fields.plane == 4, "a path's plane is 1, 2 or 4");
  fields.useOrigin = Flag(item[3]) ? 1 : 0;
  for (int axis = 0; axis < 3; ++axis) fields.origin[axis] = ParseFloat(item[4 + axis]);
  std::vector<PathPoint> points;
  for (size_t at = 7; at < item.size(); at += 3) {
    points.push_back({ParseFloat(item[at]), ParseFloat(item[at + 1]), ParseFloat(item[at + 2])});
  }
  Require(points.size() <= 0xFFFF, "a path holds at most 65535 nodes");
  // The length is taken from the smoothed nodes, so smoothing has to come first.
  fields.nodes = SmoothPathNodes(points);
  fields.totalLength = PathLength(fields.nodes);
  auto bytes = std::make_shared<std::vector<uint8_t>>(PathBytes(fields));
  return {kPathKey, [bytes](const NameToId&) { return *bytes; }};
}

// order NAME X Y...
GameDataRecord OrderLine(const Words& item) {
  // Keyword and name are themselves two words, so whole X Y pairs keep the count even: six words
  // are two points. A name without points passes and gives an order of no points.
  Require(item.size() % 2 == 0, "expected order NAME and X Y for each point");
  std::vector<float> coordinates;
  for (size_t at = 2; at < item.size(); ++at) coordinates.push_back(ParseFloat(item[at]));
  Require(coordinates.size() / 2 <= 0xFFFF, "an order holds at most 65535 points");
  auto bytes = std::make_shared<std::vector<uint8_t>>(OrderBytes(coordinates));
  return {kOrderKey, [bytes](const NameToId&) { return *bytes; }};
}

// weapon NAME PROJECTILE COOLDOWN SPREAD RANDOM ATTACHED
GameDataRecord WeaponLine(const Words& item) {
  Require(item.size() == 7, "expected weapon NAME PROJECTILE COOLDOWN SPREAD RANDOM ATTACHED");
  WeaponFields fields;
  fields.cooldown = ParseNumber<uint32_t>(item[3]);
  fields.spread = ParseNumber<int32_t>(item[4]);
  Require(fields.spread >= 0, "a weapon's spread is not negative");
  fields.randomCooldown = Flag(item[5]);
  fields.attached = Flag(item[6]);
  // The closure is mutable so that it can store the resolved projectile in its own copy of the
  // fields; a later call resolves it again and overwrites it.
  return {kWeaponKey, [fields, projectile = item[2]](const NameToId& id) mutable {
            fields.projectile = id(projectile, kTemplateKey);
            return WeaponBytes(fields);
          }};
}

// action NAME HANDLER, then KIND/VARIABLE[/export] for each parameter
GameDataRecord ActionLine(const Words& item, GameDataState& state) {
  Require(item.size() >= 3, "expected action NAME HANDLER and its parameters");
  struct Param {
    uint32_t kind;
    bool exported;
    std::string variable;
  };
  std::vector<Param> params;
  for (size_t at = 3; at < item.size(); ++at) {
    const std::vector<std::string> parts = Split(item[at], '/');
    Require((parts.size() == 2 || (parts.size() == 3 && parts[2] == "export")),
            "an action parameter is KIND/VARIABLE or KIND/VARIABLE/export, not " + item[at]);
    // The third part can only be export, so the part count alone gives the flag: 4/score is not
    // exported, 4/score/export is.
    params.push_back({ParseNumber<uint32_t>(parts[0]), parts.size() == 3, parts[1]});
  }
  Require(params.size() <= 0xFFFF, "an action takes at most 65535 parameters");
  // Trigger closures compare their parameter counts with this entry, so it is filled in now and
  // not when the action's bytes are made.
  state.actionParams[item[1]] = params.size();
  return {0, [params, handler = item[2]](const NameToId& id) {
            std::vector<EventActionParamFields> fields;
            for (const Param& param : params) {
              fields.push_back({param.kind, param.exported, id(param.variable, kVariableKey)});
            }
            return EventActionBytes(id(handler, kActionNameKey), fields);
          }};
}

// A trigger parameter's value word: an integer, a number with a decimal point, or @ENTRY.
struct ValueWord {
  std::string entry;  // for @ENTRY
  // Used only while entry is empty.
  uint32_t bits = 0;
};

// The @ is tested first so that a dot in an entry name does not make it a float. Integers choose
// their parser by sign: -1 is read as int32_t and stored as 0xFFFFFFFF, while 3000000000 needs the
// unsigned one.
ValueWord Value(const std::string& text) {
  if (!text.empty() && text[0] == '@') return {text.substr(1), 0};
  if (text.find('.') != std::string::npos) return {{}, FloatBits(ParseFloat(text))};
  const bool negative = !text.empty() && text[0] == '-';
  return {{}, negative ? static_cast<uint32_t>(ParseNumber<int32_t>(text)) : ParseNumber<uint32_t>(text)};
}

struct ElementWords {
  std::string action;
  std::vector<std::pair<uint32_t, ValueWord>> params;
};

// trigger NAME [if ELEMENT...] [then ELEMENT...]
GameDataRecord TriggerLine(const Words& item, GameDataState& state) {
  std::vector<ElementWords> lists[2];
  std::vector<ElementWords>* list = nullptr;
  for (size_t at = 2; at < item.size(); ++at) {
    const std::string& word = item[at];
    if (word == "if" || word == "then") {
      // The word if is valid only while no section is open. The word then may come without it, and
      // a repeat goes on filling the same action list.
      Require(word == "then" || (list == nullptr && lists[0].empty()), "if comes once, before then");
      list = &lists[word == "then"];
      continue;
    }
    Require(list != nullptr, "a trigger's elements follow if or then, not " + word);
    // A colon marks a parameter and its absence a new element, so an action name used here must
    // not contain one. In "if near 1:5 then open", near gets code 1 with value 5 and open has no
    // parameters. Only the first colon splits the word.
    const size_t colon = word.find(':');
    if (colon == std::string::npos) {
      list->push_back({word, {}});
      continue;
    }
    Require(!list->empty(), "the parameter " + word + " belongs to no element");
    list->back().params.emplace_back(ParseNumber<uint32_t>(word.substr(0, colon)), Value(word.substr(colon + 1)));
  }
  for (const auto& elements : lists) Require(elements.size() <= 0xFFFF, "a trigger holds at most 65535 elements");
  return {kTriggerKey, [&state, conditions = lists[0], actions = lists[1]](const NameToId& id) {
            const auto elements = [&](const std::vector<ElementWords>& words) {
              std::vector<TriggerElementFields> fields;
              for (const ElementWords& element : words) {
                // Looked up this late, a trigger may precede the action lines it uses. Only the
                // number of parameters is compared, not their codes.
                const auto declared = state.actionParams.find(element.action);
                Require(declared != state.actionParams.end(), "no action line named " + element.action);
                Require(declared->second == element.params.size(),
                        element.action + " takes " + std::to_string(declared->second) + " parameters, not " +
                            std::to_string(element.params.size()));
                TriggerElementFields out;
                out.eventActionId = id(element.action, 0);
                for (const auto& [code, value] : element.params) {
                  out.params.push_back({code, value.entry.empty() ? value.bits : static_cast<uint32_t>(id(value.entry, 0))});
                }
                fields.push_back(std::move(out));
              }
              return fields;
            };
            TriggerFields trigger;
            trigger.conditions = elements(conditions);
            trigger.actions = elements(actions);
            return TriggerBytes(trigger);
          }};
}

}  // namespace

bool IsGameDataLine(const std::string& keyword) {
  for (const char* known : {"glyphsheet", "font", "path", "order", "weapon", "action", "trigger"}) {
    if (keyword == known) return true;
  }
  return false;
}

GameDataRecord ParseGameDataLine(const Words& item, const std::function<std::vector<uint8_t>(const std::string&)>& file,
                                 GameDataState& state) {
  const std::string& keyword = item.at(0);
  if (keyword == "glyphsheet") return GlyphSheetLine(item, file, state);
  if (keyword == "font") return FontLine(item, state);
  if (keyword == "path") return PathLine(item);
  if (keyword == "order") return OrderLine(item);
  if (keyword == "weapon") return WeaponLine(item);
  if (keyword == "action") return ActionLine(item, state);
  // A keyword not matched above is read as a trigger, so callers should test IsGameDataLine first,
  // and its list must stay in step with this dispatch.
  return TriggerLine(item, state);
}

}  // namespace formats
