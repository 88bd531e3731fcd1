// The phonetic key: 374 ordered regular-expression rewrites, and the packed lines of the spelling list.
#include "morello2/language/phonetic_key.h"

#include "morello2/app/regex.h"

#include <memory>

// Patterns and replacements as the rules give them; "\1" refers to a group, and a reference to a group that the
// pattern does not have inserts nothing.
constexpr std::array<PhoneticRule, kPhoneticRuleCount> g_phoneticRules = {{
    {"ENT$", "\\1E"},  // 1
    {"EE$", "\\1EZ"},  // 2
    {"EES$", "\\1EZ"}, // 3
    {"\xC9"
     "ES$",
     "\\1EZ"}, // 4
    {"\xC9"
     "E$",
     "\\1EZ"},                                                      // 5
    {"\xC8S$", "\\1EZ"},                                            // 6
    {"\xC9$", "\\1EZ"},                                             // 7
    {"ER$", "\\1EZ"},                                               // 8
    {"\xC9", "E"},                                                  // 9
    {"\xC8", "E"},                                                  // 10
    {"\xCB", "E"},                                                  // 11
    {"\xCA", "E"},                                                  // 12
    {"\xC1", "A"},                                                  // 13
    {"\xC0", "A"},                                                  // 14
    {"\xC4", "A"},                                                  // 15
    {"\xC2", "A"},                                                  // 16
    {"\xCF", "I"},                                                  // 17
    {"\xCE", "I"},                                                  // 18
    {"\xCD", "I"},                                                  // 19
    {"\xD4", "O"},                                                  // 20
    {"\xD6", "O"},                                                  // 21
    {"\xDA", "U"},                                                  // 22
    {"\xD9", "U"},                                                  // 23
    {"\xDB", "U"},                                                  // 24
    {"\xC7", "S"},                                                  // 25
    {"'", ""},                                                      // 26
    {"_", ""},                                                      // 27
    {"`", ""},                                                      // 28
    {"O[O]+", "OU"},                                                // 29
    {"SAOU", "SOU"},                                                // 30
    {"OES", "OS"},                                                  // 31
    {"CCH", "K"},                                                   // 32
    {"CC([IYE])", "KS\\1"},                                         // 33
    {"AA", "A"},                                                    // 34
    {"BB", "B"},                                                    // 35
    {"CC", "C"},                                                    // 36
    {"DD", "D"},                                                    // 37
    {"EE", "E"},                                                    // 38
    {"LL", "L"},                                                    // 39
    {"FF", "F"},                                                    // 40
    {"GG", "G"},                                                    // 41
    {"HH", "H"},                                                    // 42
    {"JJ", "J"},                                                    // 43
    {"QQ", "Q"},                                                    // 44
    {"MM", "M"},                                                    // 45
    {"NN", "N"},                                                    // 46
    {"PP", "P"},                                                    // 47
    {"RR", "R"},                                                    // 48
    {"SS", "S"},                                                    // 49
    {"TT", "T"},                                                    // 50
    {"KK", "K"},                                                    // 51
    {"ZZ", "Z"},                                                    // 52
    {"\x8C", "E"},                                                  // 53
    {"VV", "V"},                                                    // 54
    {"WW", "W"},                                                    // 55
    {"XX", "X"},                                                    // 56
    {"YY", "Y"},                                                    // 57
    {"UU", "U"},                                                    // 58
    {"OO", "O"},                                                    // 59
    {"II", "I"},                                                    // 60
    {"OIN[GT]$", "OIN"},                                            // 61
    {"E[RS]$", "E"},                                                // 62
    {"(C|CH)OEU", "KE"},                                            // 63
    {"MOEU", "ME"},                                                 // 64
    {"OE([UI]+)([BCDFGHJKLMNPQRSTVWXZ])", "E\\1\\2"},               // 65
    {"^GEN[TS]$", "JAN"},                                           // 66
    {"CUEI", "KEI"},                                                // 67
    {"([^AEIOUYC])AE([BCDFGHJKLMNPQRSTVWXZ])", "\\1E\\2"},          // 68
    {"AE([QS])", "E\\1"},                                           // 69
    {"AIE([BCDFGJKLMNPQRSTVWXZ])", "AI\\1"},                        // 70
    {"ANIEM", "ANIM"},                                              // 71
    {"(DRA|TRO|IRO)P$", "\\1"},                                     // 72
    {"(LOM)B$", "\\1"},                                             // 73
    {"(RON|POR)C$", "\\1"},                                         // 74
    {"PECT$", "PET"},                                               // 75
    {"ECUL$", "CU"},                                                // 76
    {"(CHA|CA|E)M(P|PS)$", "\\1N"},                                 // 77
    {"(TAN|RAN)G$", "\\1"},                                         // 78
    {"([^VO])ILAG", "\\1IAJ"},                                      // 79
    {"([^TRH])UIL(AR|E)(.+)", "\\1UI\\2\\3"},                       // 80
    {"([G])UIL([AEO])", "\\1UI\\2"},                                // 81
    {"([NSPM])AIL([AEO])", "\\1AI\\2"},                             // 82
    {"DILAI", "DIAI"},                                              // 83
    {"DILON", "DION"},                                              // 84
    {"DILER", "DIER"},                                              // 85
    {"DILEM", "DIEM"},                                              // 86
    {"RILON", "RION"},                                              // 87
    {"TAILE", "TAIE"},                                              // 88
    {"GAILET", "GAIET"},                                            // 89
    {"AILAI", "AIAI"},                                              // 90
    {"AILAR", "AIAR"},                                              // 91
    {"OUILA", "OUIA"},                                              // 92
    {"EILAI", "AIAI"},                                              // 93
    {"EILAR", "AIAR"},                                              // 94
    {"EILER", "AIER"},                                              // 95
    {"EILEM", "AIEM"},                                              // 96
    {"REILET", "RAIET"},                                            // 97
    {"EILET", "EIET"},                                              // 98
    {"AILOL", "AIOL"},                                              // 99
    {"([^AEIOUY])(SC|S)IEM([EA])", "\\1\\2IAM\\3"},                 // 100
    {"^(SC|S)IEM([EA])", "\\1IAM\\2"},                              // 101
    {"OMB", "ONB"},                                                 // 102
    {"AMB", "ANB"},                                                 // 103
    {"OMP", "ONP"},                                                 // 104
    {"AMP", "ANP"},                                                 // 105
    {"IMB", "INB"},                                                 // 106
    {"EMP", "ANP"},                                                 // 107
    {"GEMB", "JANB"},                                               // 108
    {"EMB", "ANB"},                                                 // 109
    {"UMBL", "INBL"},                                               // 110
    {"CIEN", "SIAN"},                                               // 111
    {"^ECHO$", "EKO"},                                              // 112
    {"^ECEUR", "EKEUR"},                                            // 113
    {"^CH(OG+|OL+|OR+|EU+|ARIS|M+|IRO|ONDR)", "K\\1"},              // 114
    {"(YN|RI)CH(OG+|OL+|OC+|OP+|OM+|ARIS|M+|IRO|ONDR)", "\\1K\\2"}, // 115
    {"CHS", "CH"},                                                  // 116
    {"CH(AIQ)", "K\\1"},                                            // 117
    {"^ECHO([^UIPY])", "EKO\\1"},                                   // 118
    {"ISCH(I|E)", "ISK\\1"},                                        // 119
    {"^ICHT", "IKT"},                                               // 120
    {"ORCHID", "ORKID"},                                            // 121
    {"ONCHIO", "ONKIO"},                                            // 122
    {"ACHIA", "AKIA"},                                              // 123
    {"([^C])ANICH", "\\1ANIK"},                                     // 124
    {"OMANIK", "OMANICH"},                                          // 125
    {"ACHY([^D])", "AKI\\1"},                                       // 126
    {"([AEIOU])C([BDFGJKLMNPQRTVWXZ])", "\\1K\\2"},                 // 127
    {"EUCHA", "EKA"},                                               // 128
    {"YCHIA", "IKIA"},                                              // 129
    {"YCHA", "IKA"},                                                // 130
    {"YCHO", "IKO"},                                                // 131
    {"YCHED", "IKED"},                                              // 132
    {"ACHEO", "AKEO"},                                              // 133
    {"RCHEO", "RKEO"},                                              // 134
    {"RCHES", "RKES"},                                              // 135
    {"ECHN", "EKN"},                                                // 136
    {"OCHTO", "OKTO"},                                              // 137
    {"CHORA", "KORA"},                                              // 138
    {"CHONDR", "KONDR"},                                            // 139
    {"CHORE", "KORE"},                                              // 140
    {"MACHM", "MAKM"},                                              // 141
    {"BRONCHO", "BRONKO"},                                          // 142
    {"LICHOS", "LIKOS"},                                            // 143
    {"LICHOC", "LIKOC"},                                            // 144
    {"GNES", "NIES"},                                               // 145
    {"GNET", "NIET"},                                               // 146
    {"GNER", "NIER"},                                               // 147
    {"GNE", "NE"},                                                  // 148
    {"GI", "JI"},                                                   // 149
    {"GNI", "NI"},                                                  // 150
    {"GNA", "NIA"},                                                 // 151
    {"GNOU", "NIOU"},                                               // 152
    {"GNUR", "NIUR"},                                               // 153
    {"GY", "JI"},                                                   // 154
    {"OUGAIN", "OUGIN"},                                            // 155
    {"AGEOL", "AJOL"},                                              // 156
    {"AGEOT", "AJOT"},                                              // 157
    {"GEOLO", "JEOLO"},                                             // 158
    {"GEOM", "JEOM"},                                               // 159
    {"GEOP", "JEOP"},                                               // 160
    {"GEOG", "JEOG"},                                               // 161
    {"GEOS", "JEOS"},                                               // 162
    {"GEORG", "JORJ"},                                              // 163
    {"GEOR", "JEOR"},                                               // 164
    {"NGEOT", "NJOT"},                                              // 165
    {"UGEOT", "UJOT"},                                              // 166
    {"GEOT", "JEOT"},                                               // 167
    {"GEOD", "JEOD"},                                               // 168
    {"GEOC", "JEOC"},                                               // 169
    {"GEO", "JO"},                                                  // 170
    {"GEA", "JA"},                                                  // 171
    {"GE", "JE"},                                                   // 172
    {"QU", "K"},                                                    // 173
    {"Q", "K"},                                                     // 174
    {"CY", "SI"},                                                   // 175
    {"CI", "SI"},                                                   // 176
    {"CN", "KN"},                                                   // 177
    {"ICM", "IKM"},                                                 // 178
    {"CEAT", "SAT"},                                                // 179
    {"CE", "SE"},                                                   // 180
    {"CR", "KR"},                                                   // 181
    {"CO", "KO"},                                                   // 182
    {"CUEI", "KEI"},                                                // 183
    {"CU", "KU"},                                                   // 184
    {"VENCA", "VANSA"},                                             // 185
    {"CA", "KA"},                                                   // 186
    {"CS", "KS"},                                                   // 187
    {"CLEN", "KLAN"},                                               // 188
    {"CL", "KL"},                                                   // 189
    {"CZ", "KZ"},                                                   // 190
    {"CTIQ", "KTIK"},                                               // 191
    {"CTIF", "KTIF"},                                               // 192
    {"CTIC", "KTIS"},                                               // 193
    {"CTIS", "KTIS"},                                               // 194
    {"CTIL", "KTIL"},                                               // 195
    {"CTIO", "KSIO"},                                               // 196
    {"CTI", "KTI"},                                                 // 197
    {"CTU", "KTU"},                                                 // 198
    {"CTE", "KTE"},                                                 // 199
    {"CTO", "KTO"},                                                 // 200
    {"CTR", "KTR"},                                                 // 201
    {"CT", "KT"},                                                   // 202
    {"PH", "F"},                                                    // 203
    {"TH", "T"},                                                    // 204
    {"OW", "OU"},                                                   // 205
    {"LH", "L"},                                                    // 206
    {"RDL", "RL"},                                                  // 207
    {"CHLO", "KLO"},                                                // 208
    {"CHR", "KR"},                                                  // 209
    {"PTIA", "PSIA"},                                               // 210
    {"GU([^RLMBSTPZN])", "G\\1"},                                   // 211
    {"GNO([MLTNRKG])", "NIO\\1"},                                   // 212
    {"GNO([MLTNRKG])", "NIO\\1"},                                   // 213
    {"BUTIE", "BUSIE"},                                             // 214
    {"BUTIA", "BUSIA"},                                             // 215
    {"BATIA", "BASIA"},                                             // 216
    {"ANTIEL", "ANSIEL"},                                           // 217
    {"RETION", "RESION"},                                           // 218
    {"ENTIEL", "ENSIEL"},                                           // 219
    {"ENTIAL", "ENSIAL"},                                           // 220
    {"ENTIO", "ENSIO"},                                             // 221
    {"ENTIAI", "ENSIAI"},                                           // 222
    {"UJETION", "UJESION"},                                         // 223
    {"ATIEM", "ASIAM"},                                             // 224
    {"PETIEN", "PESIEN"},                                           // 225
    {"CETIE", "CESIE"},                                             // 226
    {"OFETIE", "OFESIE"},                                           // 227
    {"IPETI", "IPESI"},                                             // 228
    {"LBUTION", "LBUSION"},                                         // 229
    {"BLUTION", "BLUSION"},                                         // 230
    {"LETION", "LESION"},                                           // 231
    {"LATION", "LASION"},                                           // 232
    {"SATIET", "SASIET"},                                           // 233
    {"(.+)ANTI(AL|O)", "\\1ANSI\\2"},                               // 234
    {"(.+)INUTI([^V])", "\\1INUSI\\2"},                             // 235
    {"([^O])UTIEN", "\\1USIEN"},                                    // 236
    {"([^DE])RATI[E]$", "\\1RASI"},                                 // 237
    {"([^SNEU]|KU|KO|RU|LU|BU|TU|AU)T(IEN|ION)", "\\1S\\2"},        // 238
    {"([^CS])H", "\\1"},                                            // 239
    {"ESH", "ES"},                                                  // 240
    {"NSH", "NS"},                                                  // 241
    {"SH", "CH"},                                                   // 242
    {"OMT", "ONT"},                                                 // 243
    {"IMB", "INB"},                                                 // 244
    {"IMP", "INP"},                                                 // 245
    {"UMD", "OND"},                                                 // 246
    {"TIENT", "TIANT"},                                             // 247
    {"RIENT", "RIANT"},                                             // 248
    {"DIENT", "DIANT"},                                             // 249
    {"IEN", "IN"},                                                  // 250
    {"YMU", "IMU"},                                                 // 251
    {"YMO", "IMO"},                                                 // 252
    {"YMA", "IMA"},                                                 // 253
    {"YME", "IME"},                                                 // 254
    {"YMI", "IMI"},                                                 // 255
    {"YMN", "IMN"},                                                 // 256
    {"YM", "IN"},                                                   // 257
    {"AHO", "AO"},                                                  // 258
    {"FAIM", "FIN"},                                                // 259
    {"DAIM", "DIN"},                                                // 260
    {"SAIM", "SIN"},                                                // 261
    {"EIN", "AIN"},                                                 // 262
    {"AINS", "INS"},                                                // 263
    {"AIN$", "IN"},                                                 // 264
    {"AIN([BTDK])", "IN\\1"},                                       // 265
    {"([^O])UND", "\\1IND"},                                        // 266
    {"([JTVLFMRPSBD])UN([^IAE])", "\\1IN\\2"},                      // 267
    {"([JTVLFMRPSBD])UN$", "\\1IN"},                                // 268
    {"RFUM$", "RFIN"},                                              // 269
    {"LUMB", "LINB"},                                               // 270
    {"([^BCDFGHJKLMNPQRSTVWXZ])EN", "\\1AN"},                       // 271
    {"([VTLJMRPDSBFKNG])EN([BRCTDKZSVN])", "\\1AN\\2"},             // 272
    {"([VTLJMRPDSBFKNG])EN([BRCTDKZSVN])", "\\1AN\\2"},             // 273
    {"^EN([BCDFGHJKLNPQRSTVXZ]|CH|IV|ORG|OB|UI|UA|UY)", "AN\\1"},   // 274
    {"(^[JRVTH])EN([DRTFGSVJMP])", "\\1AN\\2"},                     // 275
    {"SEN([ST])", "SAN\\1"},                                        // 276
    {"^DESENIV", "DESANIV"},                                        // 277
    {"([^M])EN(UI)", "\\1AN\\2"},                                   // 278
    {"(.+[JTVLFMRPSBD])EN([JLFDSTG])", "\\1AN\\2"},                 // 279
    {"([VSBSTNRLPM])E[IY]([ACDFRJLGZ])", "\\1AI\\2"},               // 280
    {"EAU", "O"},                                                   // 281
    {"EU", "E"},                                                    // 282
    {"Y", "I"},                                                     // 283
    {"EOI", "OI"},                                                  // 284
    {"JEA", "JA"},                                                  // 285
    {"OIEM", "OIM"},                                                // 286
    {"OUANJ", "OUENJ"},                                             // 287
    {"OUA", "OI"},                                                  // 288
    {"OUENJ", "OUANJ"},                                             // 289
    {"AU([^E])", "O\\1"},                                           // 290
    {"^BENJ", "BINJ"},                                              // 291
    {"RTIEL", "RSIEL"},                                             // 292
    {"PINK", "PONK"},                                               // 293
    {"KIND", "KOND"},                                               // 294
    {"KUM(N|P)", "KON\\1"},                                         // 295
    {"LKOU", "LKO"},                                                // 296
    {"EDBE", "EBE"},                                                // 297
    {"ARCM", "ARKM"},                                               // 298
    {"SCH", "CH"},                                                  // 299
    {"^OINI", "ONI"},                                               // 300
    {"([^NDCGRHKO])APT", "\\1AT"},                                  // 301
    {"([L]|KON)PT", "\\1T"},                                        // 302
    {"OTB", "OB"},                                                  // 303
    {"IXA", "ISA"},                                                 // 304
    {"TG", "G"},                                                    // 305
    {"^TZ", "TS"},                                                  // 306
    {"PTIE", "TIE"},                                                // 307
    {"GT", "T"},                                                    // 308
    {"ANKIEM", "ANKILEM"},                                          // 309
    {"(LO|RE)KEMAN", "\\1KAMAN"},                                   // 310
    {"NT(B|M)", "N\\1"},                                            // 311
    {"GSU", "SU"},                                                  // 312
    {"ESD", "ED"},                                                  // 313
    {"LESKEL", "LEKEL"},                                            // 314
    {"CK", "K"},                                                    // 315
    {"USIL$", "USI"},                                               // 316
    {"X$|[TD]S$|[DS]$", ""},                                        // 317
    {"([^KL]+)T$", "\\1"},                                          // 318
    {"^[H]", ""},                                                   // 319
    {"TIL$", "TI"},                                                 // 320
    {"LC$", "LK"},                                                  // 321
    {"L[E]?[S]?$", "L"},                                            // 322
    {"(.+)N[E]?[S]?$", "\\1N"},                                     // 323
    {"OIG$", "OI"},                                                 // 324
    {"OUP$", "OU"},                                                 // 325
    {"([^R])OM$", "\\1ON"},                                         // 326
    {"LOP$", "LO"},                                                 // 327
    {"NTANP$", "NTAN"},                                             // 328
    {"TUN$", "TIN"},                                                // 329
    {"AU$", "O"},                                                   // 330
    {"EI$", "AI"},                                                  // 331
    {"R[DG]$", "R"},                                                // 332
    {"ANC$", "AN"},                                                 // 333
    {"KROC$", "KRO"},                                               // 334
    {"HOUC$", "HOU"},                                               // 335
    {"OMAC$", "OMA"},                                               // 336
    {"([J])O([NU])[CG]$", "\\1O\\2"},                               // 337
    {"([^GTR])([AO])NG$", "\\1\\2N"},                               // 338
    {"UC$", "UK"},                                                  // 339
    {"AING$", "IN"},                                                // 340
    {"([EISOARN])C$", "\\1K"},                                      // 341
    {"([ABD-MO-Z]+)[EH]+$", "\\1"},                                 // 342
    {"EN$", "AN"},                                                  // 343
    {"(NJ)EN$", "\\1AN"},                                           // 344
    {"^PAIEM", "PAIM"},                                             // 345
    {"([^NTB])EF$", "\\1"},                                         // 346
    {"AA", "A"},                                                    // 347
    {"BB", "B"},                                                    // 348
    {"CC", "C"},                                                    // 349
    {"DD", "D"},                                                    // 350
    {"EE", "E"},                                                    // 351
    {"LL", "L"},                                                    // 352
    {"FF", "F"},                                                    // 353
    {"GG", "G"},                                                    // 354
    {"HH", "H"},                                                    // 355
    {"JJ", "J"},                                                    // 356
    {"QQ", "Q"},                                                    // 357
    {"MM", "M"},                                                    // 358
    {"NN", "N"},                                                    // 359
    {"PP", "P"},                                                    // 360
    {"RR", "R"},                                                    // 361
    {"SS", "S"},                                                    // 362
    {"TT", "T"},                                                    // 363
    {"KK", "K"},                                                    // 364
    {"ZZ", "Z"},                                                    // 365
    {"\x8C", "E"},                                                  // 366
    {"VV", "V"},                                                    // 367
    {"WW", "W"},                                                    // 368
    {"XX", "X"},                                                    // 369
    {"YY", "Y"},                                                    // 370
    {"UU", "U"},                                                    // 371
    {"OO", "O"},                                                    // 372
    {"II", "I"},                                                    // 373
    {"-", ""},                                                      // 374
}};

// The packing of "dcp.lib": each code character stands for one letter group. Code characters are neither
// letters nor digits, so that keys and words keep their own digits.
constexpr std::array<PhoneticCode, kPhoneticCodeCount> g_keyCodes = {{
    {'0', "AN"},
    {'1', "ON"},
    {'2', "IN"},
    {'3', "OU"},
    {'4', "OI"},
    {'5', "EZ"},
    {'6', "CH"},
    {'7', "KS"},
    {'8', "ER"},
    {'9', "AR"},
    {'[', "OR"},
    {']', "ES"},
    {'^', "RE"},
    {'{', "LE"},
}};
// The lower-case table, for words; the key table above holds capitals. In neither table does one
// group begin another, so at most one group fits at a given position and the order of the entries
// does not affect the packing. If a longer group such as "ont" were added beside "on", it would
// have to stand before it, because Pack takes the first entry that fits. Changing a code or a
// group also changes how lines packed with the old table read back.
constexpr std::array<PhoneticCode, kPhoneticCodeCount> g_wordCodes = {{
    {'!', "ent"},
    {'#', "ion"},
    {'$', "ai"},
    {'%', "ou"},
    {'&', "on"},
    {'*', "an"},
    {'+', "es"},
    {';', "er"},
    {'<', "re"},
    {'=', "le"},
    {'>', "de"},
    {'?', "qu"},
    {'@', "ch"},
    {'~', "eu"},
}};

namespace {

// The rules compiled once per thread: a key runs all of them, and compiling 374 patterns for every word would
// cost more than the matching.
class CompiledRules {
public:
    // Index i holds rule number i + 1 in all three arrays. A pattern that does not compile is only
    // marked as such, so the other rules still run and the key is built without that one. The
    // pattern is copied into a std::string because Compile takes a null-terminated text.
    CompiledRules() {
        for (int i = 0; i < kPhoneticRuleCount; ++i) {
            m_compiled[i] = m_rules[i].Compile(std::string(g_phoneticRules[i].pattern).c_str()) != nullptr;
            m_replacements[i] = std::string(g_phoneticRules[i].replacement);
        }
    }

    // RegexReplaceAll with rule i's pattern and replacement, on an already compiled pattern: after each
    // replacement the search resumes behind the inserted text, which is the start of the next searched text.
    void Apply(int i, std::string& text) {
        // A rule that did not compile leaves the text as it is.
        if (!m_compiled[i]) return;
        RegExp& expression = m_rules[i];
        const std::string& replacement = m_replacements[i];
        // Everything before this position is finished: it is neither searched nor changed again by
        // this rule.
        std::size_t resume = 0;
        // The comparison includes the end of the text, so the empty tail is searched once as well.
        // That keeps c_str() + resume within the string and its terminating null.
        while (resume <= text.size()) {
            // The pointer is taken afresh on each pass because the replacement below may move the
            // string's buffer. The expression sees only the tail, so "^" can match at the resume
            // position: rule 319, "^[H]", turns "HHE" into "HE" and, with resume still 0, then
            // into "E". For the same reason a pattern cannot look back at characters before the
            // resume position.
            const int offset = expression.Search(text.c_str() + resume);
            if (offset < 0) break;
            // Substitute and MatchLength receive no match as an argument; they work from what the
            // last Search left in this expression. No other search on the same expression may come
            // between these calls, which is why a set of rules must not be used by two threads at
            // once.
            const std::optional<std::string> inserted = expression.Substitute(replacement.c_str());
            if (!inserted) break;
            // Search counts from the start of the tail, so its offset is moved to a position in
            // the whole text: with resume 3 and offset 2 the match begins at 5.
            const std::size_t at = resume + static_cast<std::size_t>(offset);
            const std::size_t length = static_cast<std::size_t>(expression.MatchLength());
            // Rule 33 on "ACCE" finds "CCE" at 1 with length 3 and inserts "KSE", which gives
            // "AKSE". Resume becomes 4, the end of the text, and the next search finds nothing
            // more.
            text.replace(at, length, *inserted);
            // The inserted text is not searched again, so a replacement that contains its own
            // pattern cannot repeat without end. It also means that one run of a doubling rule
            // shortens each pair once: "LLL" becomes "LL" under rule 39, because only the last L
            // is still searched.
            resume = at + inserted->size();
            // An empty match does not consume a character, so the same spot could match again
            // forever. Stepping over one character guarantees progress, and at the end of the text
            // there is none left to step over.
            if (length == 0) {
                if (resume >= text.size()) break;
                ++resume;
            }
        }
    }

private:
    // Searching changes the state of these expressions, so Apply is not const and the object
    // belongs to one thread.
    std::array<RegExp, kPhoneticRuleCount> m_rules;
    // Starts as all false, so a rule counts as usable only once the constructor has compiled it.
    std::array<bool, kPhoneticRuleCount> m_compiled{};
    // Copies as std::string, because Substitute takes a null-terminated text and Apply would
    // otherwise have to build one at each call.
    std::array<std::string, kPhoneticRuleCount> m_replacements;
};

// The first call on a thread compiles the whole table, and later calls on that thread return the
// same object. It is destroyed when the thread ends, so the reference must not be kept longer or
// passed to another thread. A new thread pays for the compiling again at its first key.
CompiledRules& Rules() {
    thread_local std::unique_ptr<CompiledRules> rules = std::make_unique<CompiledRules>();
    return *rules;
}

// Rule numbers (counted from 1) where the key's length is looked at.
constexpr int kLastEndingRule = 7;  // rules 1 to 7 always
// Rule 8 turns a final "ER" into "EZ". The length keeps it away from short words: "PARLER" becomes
// "PARLEZ", while "MER" and "HIER" do not reach it. These constants are rule numbers, so inserting
// or removing a rule near the top of the table means adjusting them.
constexpr int kLongWordRule = 8;    // only on a key of more than 4 characters
// Rules 9 to 25 replace accented capitals by plain letters, and 26 to 28 remove the apostrophe,
// the underscore and the backquote. The latter can shorten the key, hence the length test after
// them.
constexpr int kLastAccentRule = 28; // rules 9 to 28, then a key below 2 characters is final
// Lengths are counted in bytes, which equals characters here because the accented letters in the
// rules are single bytes of code page 1252.
constexpr std::size_t kLongWordLength = 4;
// PhoneticKey compares with this value twice and falls back differently: after the accents it
// returns the short key, at the end the original word.
constexpr std::size_t kShortestKey = 2;

// Replaces each code character by its group, with one pass over the text for each code that
// occurs. The passes do not disturb one another, because the groups consist of letters and no
// letter is a code: what one pass inserts is never expanded by a later one. Other characters are
// copied, so a text without codes comes back unchanged.
std::string Unpack(std::string_view line, const std::array<PhoneticCode, kPhoneticCodeCount>& codes) {
    std::string text(line);
    for (const PhoneticCode& pair : codes) {
        // Saves building a new string for a code that is absent, the usual case on a short line
        // with fourteen codes to try.
        if (text.find(pair.code) == std::string::npos) continue;
        std::string out;
        // Only a first guess at the growth; the string still grows by itself when many codes are
        // expanded.
        out.reserve(text.size() + 8);
        for (char c : text) {
            if (c == pair.code)
                out.append(pair.group);
            else
                out += c;
        }
        // The next code works on the result of this one. With the key table "P92" becomes "P9IN"
        // at '2' and "PARIN" at '9'.
        text = std::move(out);
    }
    return text;
}

// The reverse of Unpack with the same table: whatever it returns unpacks to the original text. It
// reads from left to right and replaces each group it meets by its code. An empty text gives an
// empty string, not nullopt, so callers can tell "nothing to pack" from "cannot be packed".
std::optional<std::string> Pack(std::string_view text, const std::array<PhoneticCode, kPhoneticCodeCount>& codes) {
    // A code character already in the text would be copied as it is and later expanded into a
    // group, so the text would not come back. The whole text is refused before anything is packed,
    // and the caller has to handle nullopt.
    for (const PhoneticCode& pair : codes)
        if (text.find(pair.code) != std::string_view::npos) return std::nullopt;
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    // The leftmost group wins, even when a later one overlaps it: the key "ARE" becomes "9E",
    // since "AR" is taken at 0 and the "E" left over no longer forms "RE". The result is therefore
    // not always the shortest one possible, but it is always the same for the same text.
    while (i < text.size()) {
        bool packed = false;
        for (const PhoneticCode& pair : codes) {
            // Near the end substr returns only the characters that are left, and such a shorter
            // piece cannot equal the group. No separate length test is needed; i is below the
            // size, so substr does not throw.
            if (text.substr(i, pair.group.size()) == pair.group) {
                out += pair.code;
                i += pair.group.size();
                packed = true;
                // Leaves the table after the first fit, because i has moved on and the next
                // position has to start again from the first code.
                break;
            }
        }
        // No group begins here, so the character goes through unchanged. This also guarantees that
        // i advances in every pass of the outer loop.
        if (!packed) out += text[i++];
    }
    return out;
}

} // namespace

// Runs the rules in table order over one string, each on the result of the previous ones, so that
// words that sound alike end in the same key: "PARLER", "PARLEZ" and "PARL\xC9" all give "PARLEZ",
// and "PHOTO" gives "FOTO" through rule 203. The rules are written in capitals and code page 1252
// bytes. Moving a rule can change keys far from the letters it names, and keys stored earlier
// would then no longer match new ones.
std::string PhoneticKey(std::string_view word) {
    CompiledRules& rules = Rules();
    std::string key(word);
    // The endings come before the accents are removed, because they depend on them: a final "\xC9"
    // becomes "EZ" here, but after rule 9 it would be a plain "E" like the silent one of "PARLE",
    // which later disappears and leaves "PARL". Apply counts from 0, hence the rule number minus
    // 1.
    for (int rule = 1; rule <= kLastEndingRule; ++rule)
        rules.Apply(rule - 1, key);
    // The length is that of the key after the endings, not that of the word. "PARLER" has 6
    // characters and becomes "PARLEZ"; "HIER" has exactly 4 and keeps its ending for the later
    // rules.
    if (key.size() > kLongWordLength) rules.Apply(kLongWordRule - 1, key);
    for (int rule = kLongWordRule + 1; rule <= kLastAccentRule; ++rule)
        rules.Apply(rule - 1, key);
    // The key is returned here, not the word, so the accent stays folded: "\xC0" becomes "A" and
    // is final. An empty word also ends here and gives an empty key.
    if (key.size() < kShortestKey) return key;
    // From here on the order carries the meaning. Rules 34 to 60 reduce doubled letters, and rules
    // 347 to 373 do so again for pairs that the rules between them have created: rule 180 turns
    // "SCE" into "SSE", and rule 362 leaves a single S. Rules bound to the end of the text with
    // "$" also see what earlier ones have cut off.
    for (int rule = kLastAccentRule + 1; rule <= kPhoneticRuleCount; ++rule)
        rules.Apply(rule - 1, key);
    // The rules can wear a short word down to almost nothing, and a one-letter key would bring
    // unrelated words together. "MER" loses its R in rule 62 and its E in rule 342; the remaining
    // "M" is too short, so the key is the word itself, as it was passed in.
    if (key.size() < kShortestKey) return std::string(word);
    return key;
}

// Reads a packed key with the capital groups: "P9{Z" becomes "PARLEZ". It must not be applied to a
// packed word, whose codes come from the other table and would stay as they are.
std::string PhoneticCodesToUpper(std::string_view line) {
    return Unpack(line, g_keyCodes);
}
// Reads a packed word with the lower-case groups: "m*g;" becomes "manger", '*' giving "an" and ';'
// giving "er".
std::string PhoneticCodesToLower(std::string_view line) {
    return Unpack(line, g_wordCodes);
}
// "PARLEZ" becomes "P9{Z": after "AR" the group "LE" is met first, so the "Z" stays alone and the
// code of "EZ" is not used. The digits are codes of this table, so a key that contains one gives
// nullopt, as does one with '[', ']', '^' or '{'.
std::optional<std::string> PackPhoneticKey(std::string_view key) {
    return Pack(key, g_keyCodes);
}
// "question" becomes "?+t#", four characters instead of eight. The comparison is exact, so
// capitals are copied without packing, and so are accented letters, the apostrophe and the hyphen,
// which belong to no group. A word with one of this table's signs, such as '!' or '?', gives
// nullopt; digits are no codes here and go through.
std::optional<std::string> PackSpellingWord(std::string_view word) {
    return Pack(word, g_wordCodes);
}
