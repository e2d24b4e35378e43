// A C.UTF-8 locale for this thread alone, for as long as the object lives:
// libarchive reads and writes names in the locale's character set.
#pragma once

#include <locale.h>

// Under a UTF-8 codeset libarchive gives a name marked UTF-8 as it is
// stored, and an unmarked one as its bytes; writing, it stores names as
// UTF-8. The locale is the thread's, so nothing else in the process sees
// it: the archive reader and the page's Save all both take it from here.
class Utf8Locale {
public:
    Utf8Locale() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr))
    {
        if (utf8_)
            before_ = uselocale(utf8_);
    }
    ~Utf8Locale()
    {
        if (!utf8_)
            return;
        uselocale(before_);
        freelocale(utf8_);
    }
    Utf8Locale(const Utf8Locale &) = delete;
    Utf8Locale &operator=(const Utf8Locale &) = delete;

private:
    locale_t utf8_;
    locale_t before_ = nullptr;
};
