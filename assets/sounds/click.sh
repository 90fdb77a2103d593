# A button: a rounded pop with a soft wooden edge.
layer pop 0.06 sine 900-520
shape pop fade l 0.002 0 0.055
knock edge 1500 0.025
shape edge gain -6
mix mix pop edge
peak=-8
fade_out=0.015
