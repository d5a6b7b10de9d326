/*
 * Applies a float comparison or assignment chosen by a numeric code. Each function knows only its
 * own codes, so a comparison code assigns nothing and an assignment code compares as false.
 */
#include "Kernel/ZR_Operators.h"

bool CompareByOperator(std::uint32_t code, const float* x, const float* y) {
  switch (code) {
    case kOperatorEqual:
    case kOperatorEqualToo:
      // Exact equality: a value built up in steps of 0.1 may miss 1.0.
      return *x == *y;
    case kOperatorAtLeast:
      return *x >= *y;
    case kOperatorAtMost:
      return *x <= *y;
    case kOperatorBelow:
      return *x < *y;
    case kOperatorAbove:
      return *x > *y;
    default:
      return false;
  }
}

void AssignByOperator(std::uint32_t code, float* destination, const float* value) {
  switch (code) {
    case kOperatorSetOne:
      *destination = 1.0f;
      break;
    case kOperatorSetZero:
      *destination = 0.0f;
      break;
    case kOperatorAssign:
      *destination = *value;
      break;
    case kOperatorSubtract:
      *destination -= *value;
      break;
    case kOperatorAdd:
      *destination += *value;
      break;
    default:
      break;
  }
}
