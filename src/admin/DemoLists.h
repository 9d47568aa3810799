#pragma once

#include <span>

namespace versatio::admin::demo {

struct City {
    const char *name;
    const char *province;        // sigla, e.g. "MI"
    const char *cap;
    const char *cadastralCode;   // municipality code of the tax code, e.g. "F205"
    const char *vatOffice;       // three-digit office code of the VAT number
};

struct Language {
    const char *name;   // LINGUE.LINGUA
    const char *code;   // LINGUE.SIGLA
    int baseRate;       // full rate per word, in ten-thousandths of a euro
};

std::span<const City> cities();
std::span<const Language> languages();
std::span<const char *const> maleNames();
std::span<const char *const> femaleNames();
std::span<const char *const> surnames();   // a few with an apostrophe (D'Amico)
std::span<const char *const> streets();
std::span<const char *const> activities();
std::span<const char *const> adjectives();
std::span<const char *const> companySuffixes();
std::span<const char *const> sectors();
std::span<const char *const> banks();
std::span<const char *const> softwareNames();
std::span<const char *const> jobSubjects();
std::span<const char *const> supplierNames();
std::span<const char *const> foreignCountries();

} // namespace versatio::admin::demo
