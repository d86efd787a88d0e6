/*
 * Supplies the demo database's raw material: a deterministic generator and fixed lists of
 * surnames, first names, streets, towns with their postcodes and sector keys, sectors and provider
 * kinds. Each list is a function-local static built on first call and returned by reference, so
 * every caller shares one copy. Callers pick entries by position with Random, so a list's order
 * and length are part of what a seed produces. Adding, removing or reordering an entry changes the
 * database built from every seed.
 */
#include "server/DemoNames.h"

namespace server::demo {

// Each call advances the state by a fixed constant and scrambles the new state with two
// xor-shift-and-multiply rounds and a final xor-shift. Unsigned arithmetic wraps, so the output
// depends only on the seed and on how many calls came before.
std::uint64_t Random::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Upper case, as stored in a beneficiary's surname field and placed first in an invoice's name,
// before the first name.
const std::vector<std::string>& Surnames() {
  static const std::vector<std::string> names = {
      "MARTIN",    "BERNARD",  "THOMAS",   "PETIT",     "ROBERT",   "RICHARD",   "DURAND",
      "DUBOIS",    "MOREAU",   "LAURENT",  "SIMON",     "MICHEL",   "LEFÈVRE",   "LEROY",
      "ROUX",      "DAVID",    "BERTRAND", "MOREL",     "FOURNIER", "GIRARD",    "BONNET",
      "DUPONT",    "LAMBERT",  "FONTAINE", "ROUSSEAU",  "VINCENT",  "MULLER",    "LEFEBVRE",
      "FAURE",     "ANDRÉ",    "MERCIER",  "BLANC",     "GUÉRIN",   "BOYER",     "GARNIER",
      "CHEVALIER", "FRANÇOIS", "LEGRAND",  "GAUTHIER",  "GARCIA",   "PERRIN",    "ROBIN",
      "CLÉMENT",   "MORIN",    "NICOLAS",  "HENRY",     "ROUSSEL",  "MATHIEU",   "GAUTIER",
      "MASSON",    "MARCHAND", "DUVAL",    "DENIS",     "DUMONT",   "MARIE",     "LEMAIRE",
      "NOËL",      "MEYER",    "DUFOUR",   "MEUNIER",   "BRUN",     "BLANCHARD", "GIRAUD",
      "JOLY",      "RIVIÈRE",  "LUCAS",    "BRUNET",    "GAILLARD", "BARBIER",   "ARNAUD",
      "MARTINEZ",  "GÉRARD",   "ROCHE",    "RENARD",    "SCHMITT",  "ROY",       "LEROUX",
      "COLIN",     "VIDAL",    "CARON",    "PICARD",    "ROGER",    "FABRE",     "AUBERT",
      "LEMOINE",   "RENAUD",   "DUMAS",    "LACROIX",   "OLIVIER",  "PHILIPPE",  "BOURGEOIS",
      "PIERRE",    "BENOÎT",   "REY",      "LECLERC",   "PAYET",    "ROLLAND",   "LECLERCQ",
      "GUILLAUME", "LECOMTE",  "HUMBERT",  "COLLIGNON", "THIÉBAUT", "JACQUEMIN", "HUSSON"};
  return names;
}

// The beneficiary's sex picks the list: women draw from this one, men from MenFirstNames.
const std::vector<std::string>& WomenFirstNames() {
  static const std::vector<std::string> names = {
      "Marie",      "Jeanne",    "Marguerite", "Germaine", "Louise",    "Madeleine",
      "Yvonne",     "Suzanne",   "Marcelle",   "Hélène",   "Odette",    "Simone",
      "Renée",      "Andrée",    "Lucienne",   "Thérèse",  "Geneviève", "Paulette",
      "Jacqueline", "Denise",    "Raymonde",   "Gisèle",   "Berthe",    "Irène",
      "Léonie",     "Églantine", "Françoise",  "Cécile",   "Noëlle",    "Josèphe"};
  return names;
}

const std::vector<std::string>& MenFirstNames() {
  static const std::vector<std::string> names = {
      "Jean",    "Pierre",   "Joseph", "Louis",   "André",   "René",   "Marcel",
      "Georges", "Henri",    "Roger",  "Maurice", "Robert",  "Lucien", "Raymond",
      "Paul",    "Fernand",  "Émile",  "Gérard",  "Jacques", "Marius", "Léon",
      "Étienne", "François", "Félix",  "Noël",    "Aimé",    "Gaston", "Honoré"};
  return names;
}

// The caller puts a drawn house number before the street.
const std::vector<std::string>& Streets() {
  static const std::vector<std::string> streets = {"rue de la Libération", "rue du Général Leclerc",
                                                   "place de l'Église",    "rue des Écoles",
                                                   "avenue de Verdun",     "rue Saint-Pierre",
                                                   "chemin des Prés",      "rue de la Gare",
                                                   "rue du Moulin",        "impasse des Tilleuls",
                                                   "grande rue",           "rue Raymond Poincaré"};
  return streets;
}

// Each town's sector is one of the keys Sectors lists. A provider takes its sector from its town,
// and a beneficiary's SECTEUR follows the provider, not the beneficiary's own town.
const std::vector<Town>& Towns() {
  static const std::vector<Town> towns = {{"Verdun", "55100", "01"},
                                          {"Thierville-sur-Meuse", "55840", "01"},
                                          {"Étain", "55400", "05"},
                                          {"Fresnes-en-Woëvre", "55160", "05"},
                                          {"Bar-le-Duc", "55000", "02"},
                                          {"Ligny-en-Barrois", "55500", "02"},
                                          {"Revigny-sur-Ornain", "55800", "02"},
                                          {"Commercy", "55200", "03"},
                                          {"Saint-Mihiel", "55300", "03"},
                                          {"Vaucouleurs", "55140", "03"},
                                          {"Gondrecourt-le-Château", "55130", "03"},
                                          {"Clermont-en-Argonne", "55120", "04"},
                                          {"Varennes-en-Argonne", "55270", "04"},
                                          {"Triaucourt-en-Argonne", "55250", "04"},
                                          {"Stenay", "55700", "06"},
                                          {"Montmédy", "55600", "06"},
                                          {"Dun-sur-Meuse", "55110", "06"},
                                          {"Damvillers", "55150", "06"},
                                          {"Spincourt", "55230", "05"},
                                          {"Void-Vacon", "55190", "03"}};
  return towns;
}

// Keys and labels for the sector keys the towns refer to.
const std::vector<Sector>& Sectors() {
  static const std::vector<Sector> sectors = {{"01", "Verdun"},   {"02", "Barrois"},
                                              {"03", "Commercy"}, {"04", "Argonne"},
                                              {"05", "Woëvre"},   {"06", "Nord-Meuse"}};
  return sectors;
}

// The name goes into a provider's full name and the abbreviation into its short name, each
// followed by the town.
const std::vector<ProviderKind>& ProviderKinds() {
  static const std::vector<ProviderKind> kinds = {
      {"ADMR", "ADMR"},     {"Familles Rurales", "F.Rur."}, {"CCAS", "CCAS"},
      {"ADAPAH", "ADAPAH"}, {"Aide à Domicile", "AAD"},     {"Présence Verte", "P.Verte"}};
  return kinds;
}

}  // namespace server::demo
