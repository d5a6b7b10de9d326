/*
 * Parses the text form of a level into LevelFields. ForEachItem feeds each item to Apply, which
 * picks a branch by keyword and word count together and fills level_, with Object and Motion
 * reading the two long items. Single settings keep the last value given, while records, forms,
 * triggers, values, motions and prizes are appended in text order. Group numbers are not compared
 * with their counts here; LevelBytes does that for objects, so a compounds line may follow the
 * objects that use it.
 */
#include "LevelText.h"

#include <stdexcept>
#include <vector>

#include "DescriptionLines.h"

namespace formats {

namespace {

class LevelTextReader : DescriptionLines {
 public:
  explicit LevelTextReader(const LevelNameId& idOf) : idOf_(idOf) {}

  // level_ is not reset, so a second Read on the same reader would add to the first result;
  // ParseLevelText makes a new reader for each text.
  LevelFields Read(std::string_view text) {
    ForEachItem(text, [this](const Words& item) { Apply(item); });
    return level_;
  }

 private:
  void Apply(const Words& item) {
    const std::string& keyword = item[0];
    // The keyword, three vectors of three and the view width: 1 + 9 + 1 = 11 words.
    if (keyword == "camera" && item.size() == 11) {
      for (int axis = 0; axis < 3; ++axis) {
        level_.eye[axis] = Float(item[1 + axis]);
        level_.target[axis] = Float(item[4 + axis]);
        level_.up[axis] = Float(item[7 + axis]);
      }
      level_.viewWidth = Float(item[10]);
    } else if (keyword == "intro" && item.size() == 1) {
      level_.intro = true;
    } else if (keyword == "kind" && item.size() == 2) {
      level_.levelKind = Number<uint16_t>(item[1]);
    } else if (keyword == "grid" && item.size() == 5) {
      level_.gridColumns = Float(item[1]);
      level_.gridRows = Float(item[2]);
      level_.cellWidth = Float(item[3]);
      level_.cellHeight = Float(item[4]);
    } else if (keyword == "compounds" && item.size() == 2) {
      level_.compoundCount = Number<uint16_t>(item[1]);
    } else if ((keyword == "map" || keyword == "decal" || keyword == "object") && item.size() >= 11 &&
               item.size() % 2 == 1) {
      // The count is odd because keyword, template and nine numbers make 11 words and each option
      // adds a pair, so a key without its value falls to the error below instead of reaching
      // Object.
      std::vector<LevelObjectFields>& list =
          keyword == "map" ? level_.map : keyword == "decal" ? level_.decals : level_.objects;
      list.push_back(Object(item));
    } else if ((keyword == "form" || keyword == "trigger") && item.size() == 2) {
      (keyword == "form" ? level_.forms : level_.triggers).push_back(Id(item[1]));
    } else if ((keyword == "value3" || keyword == "value4") && item.size() == 2) {
      (keyword == "value3" ? level_.third : level_.fourth).push_back(Number<int32_t>(item[1]));
    } else if (keyword == "motion" && (item.size() == 12 || (item.size() == 14 && item[12] == "path"))) {
      level_.motions.push_back(Motion(item));
    } else if (keyword == "prize" && item.size() == 3) {
      level_.prizes.push_back({Id(item[1]), Number<int32_t>(item[2])});
    } else {
      // Also reached by a known keyword with the wrong number of words, such as grid with three
      // values.
      Fail("expected camera, intro, kind, grid, compounds, map, decal, object, form, trigger, value3, value4, "
           "motion or prize with its values");
    }
  }

  LevelObjectFields Object(const Words& item) {
    LevelObjectFields object;
    object.templateId = Id(item[1]);
    for (int axis = 0; axis < 3; ++axis) {
      object.position[axis] = Float(item[2 + axis]);
      object.angles[axis] = Float(item[5 + axis]);
      object.scale[axis] = Float(item[8 + axis]);
    }
    // Keys may come in any order, and a repeated key overwrites its earlier value; those left out
    // keep the defaults of LevelObjectFields.
    for (size_t at = 11; at + 1 < item.size(); at += 2) {
      const std::string& key = item[at];
      const std::string& value = item[at + 1];
      if (key == "path") {
        object.pathId = Id(value);
      } else if (key == "speed") {
        object.pathSpeed = Float(value);
      } else if (key == "start") {
        object.pathStart = Float(value);
      } else if (key == "flags") {
        object.flags = Number<uint32_t>(value);
      } else if (key == "id") {
        object.objectId = Number<int32_t>(value);
      } else if (key == "compound") {
        object.compoundGroup = Number<uint16_t>(value);
      } else if (key == "motion") {
        object.motionGroup = Number<uint16_t>(value);
      } else if (key == "texture") {
        object.textureId = Id(value);
      } else if (key == "prize") {
        object.prizeId = Id(value);
      } else if (key == "effect") {
        object.effectId = Id(value);
      } else if (key == "on") {
        object.switchedOn = Number<uint8_t>(value);
      } else if (key == "option") {
        object.brickOption = Number<uint8_t>(value);
      } else if (key == "energy") {
        object.energyLimit = Float(value);
      } else {
        Fail("unknown object key " + key);
      }
    }
    return object;
  }

  // motion KIND RATE LOWER UPPER turn|swing|sine AX AY AZ X Y Z [path NAME]
  LevelMotionFields Motion(const Words& item) {
    LevelMotionFields motion;
    motion.kind = Number<uint16_t>(item[1]);
    motion.rate = Float(item[2]);
    motion.lower = Float(item[3]);
    motion.upper = Float(item[4]);
    const std::string& mode = item[5];
    if (mode != "turn" && mode != "swing" && mode != "sine") Fail("a motion is turn, swing or sine, not " + mode);
    // Two flags encode three modes: turn sets neither, swing only oscillating, sine both.
    motion.oscillating = mode != "turn";
    motion.sine = mode == "sine";
    for (int axis = 0; axis < 3; ++axis) {
      motion.axis[axis] = Float(item[6 + axis]);
      motion.position[axis] = Float(item[9 + axis]);
    }
    // Apply has already checked that the word before the name is path, so only the name is read
    // here.
    if (item.size() == 14) motion.pathId = Id(item[13]);
    return motion;
  }

  int32_t Id(const std::string& name) const {
    return Checked([this, &name] { return idOf_(name); });
  }

  // A reference, so the callback must outlive the reader; the reader in ParseLevelText lasts for
  // one expression.
  const LevelNameId& idOf_;
  LevelFields level_;
};

}  // namespace

LevelFields ParseLevelText(std::string_view text, const LevelNameId& idOf) {
  return LevelTextReader(idOf).Read(text);
}

}  // namespace formats
