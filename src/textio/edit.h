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

// Input: blanks are ignored, an all-blank field is zero. Return false for a malformed field
// (`why` then says what is wrong).
bool parse_int(std::string_view field, int64_t& v, const char*& why);
// A field without a decimal point takes its last d digits as decimals; an exponent may
// follow as E+3, D-2, e3 or a bare sign (1.5+3).
bool parse_real(std::string_view field, int32_t d, double& v, const char*& why);
bool parse_real(std::string_view field, int32_t d, float& v, const char*& why);

}  // namespace corvala::textio::edit
