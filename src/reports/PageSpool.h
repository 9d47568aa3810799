#pragma once

// Pages kept in a temporary file instead of memory, for prints of thousands
// of pages (a year's journal): the preview reads back only the page it shows,
// printing and PDF export read them one at a time.

#include "reports/Page.h"

#include <QByteArray>
#include <QTemporaryFile>

#include <memory>
#include <vector>

namespace versatio::reports {

class PageSpool {
public:
    PageSpool();
    ~PageSpool();
    PageSpool(const PageSpool &) = delete;
    PageSpool &operator=(const PageSpool &) = delete;

    // False when the temporary file cannot be created or written.
    bool isValid() const { return m_valid; }
    void append(const Page &page);
    int count() const { return static_cast<int>(m_offsets.size()); }
    // Page `index` (0-based) as it was appended; the last one read is kept.
    const Page &page(int index) const;

private:
    int styleId(const TextStyle &style);

    mutable QTemporaryFile m_file;
    bool m_valid = false;
    std::vector<qint64> m_offsets;
    std::vector<TextStyle> m_styles; // every distinct text style, written once as an index
    mutable int m_cachedIndex = -1;
    mutable Page m_cached;
};

// A print whose pages are spooled: what the preview and the outputs need.
struct SpooledDocument {
    QString title;
    PageSetup setup;
    std::shared_ptr<PageSpool> pages;
};

} // namespace versatio::reports
