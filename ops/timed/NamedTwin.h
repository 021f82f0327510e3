// TAV_NAMED_TWIN(Name, Twin) declares the no-value twin Name##NV<T...> of an
// operation class template Name as the twin template Twin<Name<T...>>, under
// the twin's own class name.  For twins whose Execute differs from the
// standard NoValueTwin's; the twin takes Name's constructor and adds nothing
// a caller sees.
#pragma once

#define TAV_NAMED_TWIN(Name, Twin)                    \
  template <class... T>                               \
  class Name##NV final : public Twin<Name<T...>> {    \
   public:                                            \
    using Twin<Name<T...>>::Twin;                     \
  }
