"""Åpne kontoer og flytte penger mellom dem."""

from konto import Konto


def apne_konto(eier):
    """Åpner en ny konto for eieren."""
    return Konto(eier)


def overfor(fra, til, belop):
    """Flytter beløpet fra én konto til en annen. Overføringen logges."""
    fra.ta_ut(belop)
    til.sett_inn(belop)
    logg("overføring", belop)


def logg(hendelse, belop):
    """Skriver én linje i loggen."""
    print(hendelse, belop)
