// Editing of single fields: numbers into exactly w columns for output, field texts into
// numbers for input. The record reader and writer use these; tests may use them directly.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvala::textio::edit {

// Output: each writes exactly w characters to out (w asterisks when the value does not fit).
void int_field(char* out, int32_t w, int64_t v);
void f_field(char* out, int32_t w, int32_t d, double v);
void e_field(char* out, int32_t w, int32_t d, double v);
// Fixed form F(w-4).(d-k) and four blanks when 0.1 <= |v rounded to d digits| < 10^d, the
// E form otherwise; a zero takes the fixed form with d-1 decimals ("  0.00    " for G10.3).
void g_field(char* out, int32_t w, int32_t d, double v);

// The shortest text that reads back as v in its precision (float when `single`), with a
// decimal point so that no implied decimals apply: the fixed form ("1000.", "0.0005", or
// ".1234567" when only dropping its zero makes it fit) when it fits in w columns, else the
// shorter of the fixed and exponent forms ("1.5E-07"). Returns its length; out holds at
// least 56 characters.
int32_t exact_text(char* out, double v, bool single, int32_t w);
// As exact_text, but the first form that fits w columns under a field of d decimals: the
// fixed form with its point, the digits alone read with the field's implied decimals
// ("525600" in F6.0), the exponent form with its point, then the digits with a sign exponent
// ("5256+2" for 525600 in F6.2). Where none fits, exact_text's form.
int32_t exact_text(char* out, double v, bool single, int32_t w, int32_t d);
// Whether `text`, read as a real field with d decimals, gives v again in its precision.
bool reads_back(std::string_view text, int32_t d, double v, bool single);

// Input: blanks are ignored, an all-blank field is zero. Return false for a malformed field
// (`why` then says what is wrong).
bool parse_int(std::string_view field, int64_t& v, const char*& why);
// A field of digits without a decimal point takes its last d digits as decimals; an exponent
// may follow as E+3, D-2, e3 or a bare sign (1.5+3), and a field with one is read as written
// (1D5 is 100000 whatever d is).
bool parse_real(std::string_view field, int32_t d, double& v, const char*& why);
bool parse_real(std::string_view field, int32_t d, float& v, const char*& why);

}  // namespace corvala::textio::edit
