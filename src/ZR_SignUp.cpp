/*
 * Checks the sign-up's required fields one after another, stops at the first that fails, then
 * stores the e-mail and sends the request. The save block gets the e-mail before the sending, so a
 * refused or failed request still leaves it there, while GlobalSignUpEmail and the signed-up byte
 * change only on success.
 */
#include "ZR_SignUp.h"

#include <cstring>

#include "Kernel/ZR_SaveRecords.h"
#include "ZR_ErrorDialogs.h"
#include "ZR_WebRequests.h"

std::string GlobalSignUpEmail;

namespace {

// What the dialog's edit fields hold at most.
constexpr std::size_t kMaxNameField = 255;
constexpr std::size_t kMaxLongField = 1023;
constexpr std::size_t kMaxCountryField = 127;

std::string Text(const char* name) { return LocalisedText(name, ""); }

SignUpAnswer AskFor(const char* fieldName) {
  return {FilledTemplate(Text("Text_Fill_in_the.msg"), {Text(fieldName)}), std::nullopt};
}

}  // namespace

SignUpAnswer OnSignUpOk(const SignUpFields& fields, SaveBlock& save) {
  const std::string firstName = fields.firstName.substr(0, kMaxNameField);
  const std::string lastName = fields.lastName.substr(0, kMaxNameField);
  const std::string typedEmail = fields.email.substr(0, kMaxLongField);
  if (firstName.empty()) return AskFor("Text_First_name.msg");
  if (lastName.empty()) return AskFor("Text_Last_name.msg");
  if (typedEmail.empty() || !IsValidEmail(typedEmail)) return AskFor("Text_E_mail.msg");
  const std::string email = StripSpaces(typedEmail);
  // Blanks no longer count here: 65 typed characters with two blanks among them leave 63 and pass.
  if (email.size() > kMaxSignUpEmail) return AskFor("Text_E_mail.msg");
  // Clearing the field first leaves no tail of a longer earlier e-mail.
  std::memset(save.email, 0, sizeof save.email);
  std::memcpy(save.email, email.data(), email.size());
  if (!SendSignUp(firstName, lastName, email, fields.city.substr(0, kMaxLongField),
                  fields.country.substr(0, kMaxCountryField))) {
    return {Text("Text_Unable_to_connect.msg"), 0};
  }
  GlobalSignUpEmail = email;
  save.signedUp = 1;
  return {Text("Text_Congratulations.msg"), 1};
}
