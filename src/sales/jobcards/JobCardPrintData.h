#pragma once

#include "sales/jobcards/JobCardPrints.h"

namespace versatio::app {
class TData;
}

namespace versatio::sales {

// Reads what the job-order prints show from the database.
CompanyBlock loadCompanyBlock(app::TData &data);
CardPrintData loadCardPrint(app::TData &data, std::int64_t idScheda);
// The order form of an element for its translator (or graphic designer).
OrderFormData loadOrderForm(app::TData &data, std::int64_t idScheda, std::int64_t numeroElemento, bool designer);
// The e-mail of the element's translator (graphic designer); empty when none.
QString assigneeEmail(app::TData &data, std::int64_t idScheda, std::int64_t numeroElemento, bool designer);

} // namespace versatio::sales
