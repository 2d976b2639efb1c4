#pragma once
// The text form of form files:
//
//     object AccessDSNCreator1: TAccessDSNCreator
//       DSNNameOrAlias = 'Sales'
//       Left = 24
//       Top = 16
//     end
//
// Values as the host writes them: 'quoted' strings with '' and #nn escapes and + continuations,
// integers (decimal, negative, $hex), floats (1.5, 1e3; suffix s single, c currency in
// ten-thousandths, d date), True/False, nil, Null, identifiers (dotted too), sets [a, b],
// lists ( ... ), collections < item ... end >, binary data { hex }, nested objects, and
// `inherited`/`inline` objects with an optional child position `[n]`. A file may start with the
// UTF-8 mark; how strings hold characters is the rule of FormCharacters.h, which names it holds
// that of FormIdentifiers.h. Objects and values nest at most kMaxFormNesting deep (FormLimits.h).

#include <framework/vcl/FormTree.h>

#include <string>
#include <string_view>

namespace platform::vcl {

// Throws EFilerError naming fileName and the line and column of the offending token (of a
// missing value, just after its '='; of a missing 'end', where the file's text ends).
FormTree ParseTextForm(std::string_view text, const std::string& fileName);

// Two spaces per level, LF line ends; strings longer than 64 characters are split with "+",
// characters outside printable ASCII are written as #nn. The UTF-8 mark leads the file when a
// Unicode string needs it to read back as one (FormCharacters.h), or a name beyond ASCII
// (FormIdentifiers.h). Throws EFilerError, naming
// the object and the property, for a value text cannot hold (an infinite or NaN number, a name
// that is no identifier).
std::string WriteTextForm(const FormTree& tree);

}  // namespace platform::vcl
