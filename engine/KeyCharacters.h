#pragma once

namespace calc {

// The ASCII key a typed or pasted character stands for: ASCII comes back as
// it is; the full-width digits and symbols an input method writes in
// full-width mode (０-９ ＋ － ＊ ／ ＾ （ ） ． ＝) and the signs × ÷ − come
// back as their ASCII keys; any other character gives '\0'. Never throws.
char KeyOfCharacter(char32_t c);

// True for the white space a paste skips: ASCII blanks and line breaks,
// no-break space (U+00A0) and the ideographic space (U+3000). Never throws.
bool IsPasteSpace(char32_t c);

}  // namespace calc
