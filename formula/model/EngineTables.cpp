// The engine's static data, in the order the library initialises it at load.
#include "formula/model/EngineTables.h"

#include <bit>
#include <clocale>
#include <cstdint>

#include "formula/text/LocaleSeparator.h"

namespace Tarvano::Formula {

// Defined in this order so that unloading deletes the formulas before the
// workspaces they were parsed against.
CFormulaWorkspaceArray g_Workspaces;
CFormulaArray g_Formulas;
CElementArray g_ExternalOperations;

double CFormulaWorkspace::m_dNoValueValue = std::bit_cast<double>(std::uint64_t{0x7FFFFFFFFFFFFFFF});
const std::uint16_t CFormulaWorkspace::m_wNoValueValue = 0xFFFF;
const std::uint32_t CFormulaWorkspace::m_dwNoValueValue = 0xFFFFFFFF;
const std::int64_t CFormulaWorkspace::m_sqwNoValueValue = 0x7FFFFFFFFFFFFFFF;
const std::uint64_t CFormulaWorkspace::m_ddwNoValueValue = 0xFFFFFFFFFFFFFFFF;

wchar_t CFormulaWorkspace::m_wszDecimalSeparator = SeparatorFromLocaleText(std::localeconv()->decimal_point);
wchar_t CFormulaWorkspace::m_wszThousandsSeparator = SeparatorFromLocaleText(std::localeconv()->thousands_sep);

}  // namespace Tarvano::Formula
