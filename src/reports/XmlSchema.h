#pragma once

#include <QByteArray>
#include <QStringList>

namespace versatio::reports {

// The official schemas the program's XML documents must satisfy. They are
// built into the program, so validation never needs the network.
enum class XmlSchema {
    FatturaPA,          // electronic invoice, FatturaPA 1.2.2
    VatCommunication,   // periodic VAT settlement communication (IVP 2017)
};

// What libxml2 finds wrong in `xml` against `schema`, one line per error with
// its line number; empty when the document is valid. A schema that cannot be
// loaded is reported as a problem too, never as a valid document.
QStringList schemaProblems(const QByteArray &xml, XmlSchema schema);

} // namespace versatio::reports
