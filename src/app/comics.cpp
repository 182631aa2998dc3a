#include "app/comics.h"

#include "safeguards.h"

cComics* g_comics = nullptr;

cComics::cComics() { setLoadAllAtOnce(true); }

cComics::~cComics() = default;
