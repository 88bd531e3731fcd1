// The syllable-cut exceptions: 231 ordered literal substitutions on a word whose cuts are marked "_".
#include "morello2/language/syllable_exceptions.h"

// Corrects the syllable cuts of a word by running an ordered list of literal replacements over it.
// ApplySyllableExceptions turns the caller's separator into "_", passes the word through the table
// from top to bottom with ReplaceAllLiteral, then turns "_" back into the separator. Each entry
// sees the result of those above it, so the order is part of the data, and an entry that repeats
// or reverses another can still matter. Patterns match anywhere in the word, case counts, and
// accented letters are single bytes. Literals are split where "e" follows \xE9, since the hex
// escape would otherwise swallow it.
constexpr std::array<SyllableSubstitution, kSyllableSubstitutionCount> g_syllableSubstitutions = {{
    {"e_pt", "ep_t"},           // 1
    {"d\xE9o", "d\xE9_o"},      // 2
    {"do_pt", "dop_t"},         // 3
    {"s_pa", "spa"},            // 4
    {"euil_l", "euill"},        // 5
    {"ouil_l", "ouill"},        // 6
    {"ail_l", "aill"},          // 7
    {"eil_l", "eill"},          // 8
    {"oles", "o_les"},          // 9
    {"th_ro", "thro"},          // 10
    {"po_st", "pos_t"},         // 11
    {"a_sp", "as_p"},           // 12
    {"mos_", "mo_s"},           // 13
    {"tas_t", "ta_st"},         // 14
    {"eil_l", "eill"},          // 15
    {"dia_g", "diag_"},         // 16
    {"uil_l", "uill"},          // 17
    {"e_xa", "exa"},            // 18
    {"g\xE9_o", "g\xE9o"},      // 19
    {"re_st", "res_t"},         // 20
    {"r\xE9u", "r\xE9_u"},      // 21
    {"bs_t", "b_st"},           // 22
    {"obs_", "ob_s"},           // 23
    {"os_co", "o_sco"},         // 24
    {"in_te_rac", "in_ter_ac"}, // 25
    {"a_sp", "as_p"},           // 26
    {"os_c", "o_sc"},           // 27
    {"e_x", "ex"},              // 28
    {"e_sc", "es_c"},           // 29
    {"disp", "dis_p"},          // 30
    {"cor_re_s", "cor_res"},    // 31
    {"e_sp", "es_p"},           // 32
    {"di_sp", "dis_p"},         // 33
    {"ail_l", "aill"},          // 34
    {"il_lai", "illai"},        // 35
    {"i_mm", "im_m"},           // 36
    {"i_nn", "in_n"},           // 37
    {"a_nn", "an_n"},           // 38
    {"esp", "es_p"},            // 39
    {"a_x", "ax"},              // 40
    {"e_x", "ex"},              // 41
    {"\xE2il_le", "\xE2ille"},  // 42
    {"\xE2il_la", "\xE2illa"},  // 43
    {"il_lon", "illon"},        // 44
    {"bil_le", "bille"},        // 45
    {"bil_la", "billa"},        // 46
    {"bil_lo", "billo"},        // 47
    {"bril_le", "brille"},      // 48
    {"bril_la", "brilla"},      // 49
    {"bril_lo", "brillo"},      // 50
    {"clor_hy", "clo_rhy"},     // 51
    {"nil_le", "nille"},        // 52
    {"sil_le", "sille"},        // 53
    {"ril_le", "rille"},        // 54
    {"mil_le", "mille"},        // 55
    {"til_le", "tille"},        // 56
    {"pil_le", "pille"},        // 57
    {"nil_l\xE9", "nill\xE9"},  // 58
    {"sil_l\xE9", "sill\xE9"},  // 59
    {"ril_l\xE9", "rill\xE9"},  // 60
    {"mil_l\xE9", "mill\xE9"},  // 61
    {"til_l\xE9", "till\xE9"},  // 62
    {"pil_l\xE9", "pill\xE9"},  // 63
    {"nil_l\xE8", "nill\xE8"},  // 64
    {"bil_l\xE9", "bill\xE9"},  // 65
    {"bil_la", "billa"},        // 66
    {"bil_lo", "billo"},        // 67
    {"sil_l\xE8", "sill\xE8"},  // 68
    {"ril_l\xE8", "rill\xE8"},  // 69
    {"mil_l\xE8", "mill\xE8"},  // 70
    {"til_l\xE8", "till\xE8"},  // 71
    {"pil_l\xE8", "pill\xE8"},  // 72
    {"cil_la", "cilla"},        // 73
    {"cil_le", "cille"},        // 74
    {"cil_l\xE9", "cill\xE9"},  // 75
    {"cil_lo", "cillo"},        // 76
    {"nil_la", "nilla"},        // 77
    {"sil_la", "silla"},        // 78
    {"ril_la", "rilla"},        // 79
    {"mil_la", "milla"},        // 80
    {"til_la", "tilla"},        // 81
    {"pil_la", "pilla"},        // 82
    {"vil_la", "villa"},        // 83
    {"vil_l\xE9", "vill\xE9"},  // 84
    {"vil_l\xE8", "vill\xE8"},  // 85
    {"vil_ler", "viller"},      // 86
    {"pil_ler", "piller"},      // 87
    {"sil_ler", "siller"},      // 88
    {"cil_ler", "ciller"},      // 89
    {"ril_ler", "riller"},      // 90
    {"mil_ler", "miller"},      // 91
    {"nil_ler", "niller"},      // 92
    {"bil_ler", "biller"},      // 93
    {"til_ler", "tiller"},      // 94
    {"dil_ler", "diller"},      // 95
    {"dil_l\xE9", "dill\xE9"},  // 96
    {"dil_la", "dilla"},        // 97
    {"dil_le", "dille"},        // 98
    {"vil_lant", "villant"},    // 99
    {"sil_lant", "sillant"},    // 100
    {"cil_lant", "cillant"},    // 101
    {"ril_lant", "rillant"},    // 102
    {"mil_lant", "millant"},    // 103
    {"nil_lant", "nillant"},    // 104
    {"bil_lant", "billant"},    // 105
    {"til_lant", "tillant"},    // 106
    {"dil_lant", "dillant"},    // 107
    {"il_lo", "illo"},          // 108
    {"li\xE2_me", "li\xE2me"},  // 109
    {"mu_sc", "mus_c"},         // 110
    {"is_ph\xE8", "i_sph\xE8"}, // 111
    {"gs_to", "g_sto"},         // 112
    {"gsto", "g_sto"},          // 113
    {"ag_r", "a_gr"},           // 114
    {"d\xE9_sin", "d\xE9s_in"}, // 115
    {"po_st", "pos_t"},         // 116
    {"b\xE9is", "b\xE9_is"},    // 117
    {"tran_sl", "trans_l"},     // 118
    {"transpa", "trans_pa"},    // 119
    {"til_l", "till"},          // 120
    {"s_co", "sco"},            // 121
    {"isto", "is_to"},          // 122
    {"quilli", "quil_li"},      // 123
    {"quille", "quil_le"},      // 124
    {"tho_s", "thos_"},         // 125
    {"r\xE9ins", "r\xE9_ins"},  // 126
    {"r\xE9"
     "em",
     "r\xE9_em"},                    // 127
    {"e_xion", "exion"},             // 128
    {"isc", "is_c"},                 // 129
    {"m\xE9sco", "m\xE9s_co"},       // 130
    {"\xE9s_pe", "\xE9_spe"},        // 131
    {"\xE9s_c", "\xE9_sc"},          // 132
    {"r\xE9in", "r\xE9_in"},         // 133
    {"b\xE9_i", "b\xE9i"},           // 134
    {"tranqu", "tran_qu"},           // 135
    {"tha_\xEF", "tha\xEF"},         // 136
    {"stoc_ka", "sto_cka"},          // 137
    {"stoc_ke", "sto_cke"},          // 138
    {"esco", "es_co"},               // 139
    {"su_rim", "sur_im"},            // 140
    {"su_r\xE9l", "sur_\xE9l"},      // 141
    {"su_rex", "sur_ex"},            // 142
    {"il_li\xE8", "illi\xE8"},       // 143
    {"ma_len", "mal_en"},            // 144
    {"ha_\xEFs", "ha\xEFs"},         // 145
    {"ta_st", "tas_t"},              // 146
    {"escou", "es_cou"},             // 147
    {"\xE2il_l\xE9", "\xE2ill\xE9"}, // 148
    {"\xE2il_la", "\xE2illa"},       // 149
    {"\xE2il_lo", "\xE2illo"},       // 150
    {"\xE2il_l\xE8", "\xE2ill\xE8"}, // 151
    {"enr_hu", "en_rhu"},            // 152
    {"su_r\xE9", "sur_\xE9"},        // 153
    {"g_o", "go"},                   // 154
    {"quil_le", "quille"},           // 155
    {"as_tro", "a_stro"},            // 156
    {"crisp", "cris_p"},             // 157
    {"stou", "s_tou"},               // 158
    {"esto", "es_to"},               // 159
    {"\xE9"
     "en_ne",
     "\xE9"
     "enne"},                        // 160
    {"pers_ti", "per_sti"},          // 161
    {"qui_lle", "quille"},           // 162
    {"\xE2i_ll\xE9", "\xE2ill\xE9"}, // 163
    {"\xE2i_lla", "\xE2illa"},       // 164
    {"\xE2i_llo", "\xE2illo"},       // 165
    {"\xE2i_ll\xE8", "\xE2ill\xE8"}, // 166
    {"quilli", "qui_lli"},           // 167
    {"quille", "qui_lle"},           // 168
    {"ti_ll", "till"},               // 169
    {"ni_lle", "nille"},             // 170
    {"si_lle", "sille"},             // 171
    {"ri_lle", "rille"},             // 172
    {"mi_lle", "mille"},             // 173
    {"ti_lle", "tille"},             // 174
    {"pi_lle", "pille"},             // 175
    {"ni_ll\xE9", "nill\xE9"},       // 176
    {"si_ll\xE9", "sill\xE9"},       // 177
    {"ri_ll\xE9", "rill\xE9"},       // 178
    {"mi_ll\xE9", "mill\xE9"},       // 179
    {"ti_ll\xE9", "till\xE9"},       // 180
    {"pi_ll\xE9", "pill\xE9"},       // 181
    {"ni_ll\xE8", "nill\xE8"},       // 182
    {"bi_ll\xE9", "bill\xE9"},       // 183
    {"bi_lla", "billa"},             // 184
    {"bi_llo", "billo"},             // 185
    {"si_ll\xE8", "sill\xE8"},       // 186
    {"ri_ll\xE8", "rill\xE8"},       // 187
    {"mi_ll\xE8", "mill\xE8"},       // 188
    {"ti_ll\xE8", "till\xE8"},       // 189
    {"pi_ll\xE8", "pill\xE8"},       // 190
    {"ci_lla", "cilla"},             // 191
    {"ci_lle", "cille"},             // 192
    {"ci_ll\xE9", "cill\xE9"},       // 193
    {"ci_llo", "cillo"},             // 194
    {"ti_lla", "tilla"},             // 195
    {"ni_lla", "nilla"},             // 196
    {"si_lla", "silla"},             // 197
    {"ri_lla", "rilla"},             // 198
    {"mi_lla", "milla"},             // 199
    {"ti_lla", "tilla"},             // 200
    {"pi_lla", "pilla"},             // 201
    {"vi_lla", "villa"},             // 202
    {"vi_ll\xE9", "vill\xE9"},       // 203
    {"vi_ll\xE8", "vill\xE8"},       // 204
    {"vi_ller", "viller"},           // 205
    {"pi_ller", "piller"},           // 206
    {"si_ller", "siller"},           // 207
    {"ci_ller", "ciller"},           // 208
    {"ri_ller", "riller"},           // 209
    {"mi_ller", "miller"},           // 210
    {"ni_ller", "niller"},           // 211
    {"bi_ller", "biller"},           // 212
    {"ti_ller", "tiller"},           // 213
    {"di_ller", "diller"},           // 214
    {"di_ll\xE9", "dill\xE9"},       // 215
    {"di_lla", "dilla"},             // 216
    {"di_lle", "dille"},             // 217
    {"vi_llant", "villant"},         // 218
    {"si_llant", "sillant"},         // 219
    {"ci_llant", "cillant"},         // 220
    {"ri_llant", "rillant"},         // 221
    {"mi_llant", "millant"},         // 222
    {"ni_llant", "nillant"},         // 223
    {"bi_llant", "billant"},         // 224
    {"ti_llant", "tillant"},         // 225
    {"di_llant", "dillant"},         // 226
    {"i_llo", "illo"},               // 227
    {"ai_ll", "aill"},               // 228
    {"i_llai", "illai"},             // 229
    {"ui_ll", "uill"},               // 230
    {"eui_ll", "euill"},             // 231
}};

namespace {

// Steps 36, 37 and 38 move a cut between doubled m or n after i or a; they depend on the user's choice.
constexpr int kFirstDoubleConsonantStep = 35;
// Both bounds are zero-based and inclusive: 35 to 37 are the entries numbered 36 to 38, "i_mm",
// "i_nn" and "a_nn". Adding or removing an entry above them shifts these positions, and the bounds
// must follow.
constexpr int kLastDoubleConsonantStep = 37;

} // namespace

// Builds the new text in one pass from left to right. Matches do not overlap, and text that a
// replacement has just put in is not searched again in the same call. With "-" for "_", "a_b_c" is
// copied as "a", "-", "b", "-" and the tail "c".
void ReplaceAllLiteral(std::string& text, std::string_view found, std::string_view replacement) {
    // An empty pattern is found at every position without moving the search forward, so the loop
    // below would never end. An empty separator reaches this line.
    if (found.empty()) return;
    std::size_t pos = text.find(found);
    // Most calls made from a long table can end here, with the text untouched and no second string
    // built.
    if (pos == std::string::npos) return;
    std::string result;
    // Room for the text plus one replacement; with more matches that lengthen it, the string grows
    // by itself.
    result.reserve(text.size() + replacement.size());
    std::size_t from = 0;
    while (pos != std::string::npos) {
        // Copies the unchanged stretch between the previous match and this one; it is empty when
        // two matches touch.
        result.append(text, from, pos - from);
        result.append(replacement);
        // Positions refer to the old text, which stays unmodified until the loop is over, so a
        // replacement of another length does not disturb them.
        from = pos + found.size();
        pos = text.find(found, from);
    }
    // The rest after the last match. When the match ends the text, from equals its size, which
    // append accepts and adds nothing.
    result.append(text, from, std::string::npos);
    text = std::move(result);
}

// The word must be lower case with one byte per letter for the patterns to match, and its cuts
// must already be marked with the separator. With an empty separator no cut is recognised on the
// way in, and all "_" are removed on the way out, including those the table has added.
std::string ApplySyllableExceptions(std::string_view word, std::string_view separator, bool splitDoubleConsonants) {
    std::string text(word);
    // The patterns know cuts only as "_", so this has to come before the table. An underscore
    // already in the word counts as a cut from here on and leaves as the separator.
    ReplaceAllLiteral(text, separator, "_");
    // The steps build on one another. "dis_pa_ru" loses its first cut at entry 4 ("s_pa" to
    // "spa"), giving "dispa_ru", and gets it back at entry 30 ("disp" to "dis_p"). Swapping the
    // two would leave the word without that cut.
    for (int step = 0; step < kSyllableSubstitutionCount; ++step) {
        // Only these three entries follow the user's choice; the others, those for double l
        // included, are applied regardless. "a_nn\xE9e" becomes "an_n\xE9e" when the flag is set
        // and keeps its cut before the first n when it is not.
        if (step >= kFirstDoubleConsonantStep && step <= kLastDoubleConsonantStep && !splitDoubleConsonants) continue;
        const SyllableSubstitution& s = g_syllableSubstitutions[step];
        // An entry that finds nothing leaves the text as it was for the next one. A word can
        // change back and forth: "tran_quil_le" becomes "tran_quille" at entry 17, regains the cut
        // at 124, loses it at 155, is cut as "tran_qui_lle" at 168 and ends as "tran_quille" at
        // 230.
        ReplaceAllLiteral(text, s.found, s.replacement);
    }
    // Must come after the last entry, because it also converts the cuts that the table moved or
    // added. When the separator is itself "_", this and the first conversion change nothing.
    ReplaceAllLiteral(text, "_", separator);
    return text;
}
